// A Qt Widgets window whose containers show only part of what they hold, for Swisky's desktop tests of
// what a Target may cover: a scroll area of buttons, a list and a tab bar with more tabs than fit, each
// scrolled to the middle, so that controls lie half or wholly outside what is shown.
//
// With a geometry file, the screen frame of each container's shown part ("<label>\t<x> <y> <w> <h>",
// top-left origin, in pixels) is written there once they are scrolled, so a test can compare.
//
//     swisky_qt_clip_app [GEOMETRY]

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr const char* kTitle = "Swisky Qt Clip";
constexpr int kX = 100, kY = 100, kWidth = 600, kHeight = 460;
constexpr int kItems = 20;

class ClipWindow : public QWidget {
public:
    explicit ClipWindow(QString geometryPath) : geometryPath_(std::move(geometryPath)) {
        setWindowTitle(kTitle);
        setFixedSize(kWidth, kHeight);
        move(kX, kY);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel("Above the boxes"));
        auto* row = new QHBoxLayout;
        row->addWidget(makeScrollArea());
        row->addWidget(makeList());
        layout->addLayout(row);
        layout->addWidget(makeTabs());
        layout->addWidget(new QPushButton("Below the boxes"));
        // Scrolled once laid out, then measured.
        QTimer::singleShot(300, this, [this] {
            scrollToMiddle(scroll_->verticalScrollBar());
            scrollToMiddle(list_->verticalScrollBar());
            tabs_->setCurrentIndex(kItems / 2);
            QTimer::singleShot(300, this, [this] { writeGeometry(); });
        });
    }

private:
    static void scrollToMiddle(QScrollBar* bar) { bar->setValue((bar->minimum() + bar->maximum()) / 2); }

    QWidget* makeScrollArea() {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        for (int i = 1; i <= kItems; ++i) column->addWidget(new QPushButton(QString("Pane button %1").arg(i)));
        scroll_ = new QScrollArea;
        scroll_->setWidget(content);
        scroll_->setFixedHeight(160);
        return scroll_;
    }

    QWidget* makeList() {
        list_ = new QListWidget;
        for (int i = 1; i <= kItems; ++i) list_->addItem(QString("Item %1").arg(i));
        list_->setFixedHeight(160);
        return list_;
    }

    QWidget* makeTabs() {
        tabs_ = new QTabWidget;
        tabs_->setUsesScrollButtons(true);
        for (int i = 1; i <= kItems; ++i)
            tabs_->addTab(new QLabel(QString("Page %1").arg(i)), QString("Tab %1").arg(i));
        tabs_->setFixedWidth(420);
        tabs_->setFixedHeight(100);
        return tabs_;
    }

    void writeGeometry() const {
        if (geometryPath_.isEmpty()) return;
        QSaveFile out(geometryPath_);  // readers never see half a file
        if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) return;
        QTextStream stream(&out);
        auto line = [&](const QString& label, const QWidget* widget) {
            auto origin = widget->mapToGlobal(QPoint(0, 0));
            stream << label << '\t' << origin.x() << ' ' << origin.y() << ' ' << widget->width() << ' '
                   << widget->height() << '\n';
        };
        line("window", this);
        line("Scroll area", scroll_->viewport());
        line("List", list_->viewport());
        line("Tab bar", tabs_->tabBar());
        stream.flush();
        out.commit();
    }

    QString geometryPath_;
    QScrollArea* scroll_ = nullptr;
    QListWidget* list_ = nullptr;
    QTabWidget* tabs_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("swisky-qt-clip");
    ClipWindow window(QApplication::arguments().value(1));
    window.show();
    return QApplication::exec();
}
