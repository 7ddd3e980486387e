// A small Qt Widgets window with the common controls, for Swisky's desktop tests on Qt applications.
//
// Every activation (button clicked, check box toggled, radio button turned on) is appended to the log as a
// line "<kind> <label>" and flushed at once, so a test sees that a click landed. With a geometry file, the
// screen frame of every labelled control ("<label>\t<x> <y> <w> <h>", top-left origin, in pixels) is
// written there whenever the window is placed or resized, so a test can compare and aim.
//
//     swisky_qt_sample_app LOG [GEOMETRY]

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

constexpr const char* kTitle = "Swisky Qt Sample";
constexpr int kX = 120, kY = 120, kWidth = 640, kHeight = 520;

class ActivationLog {
public:
    explicit ActivationLog(QString path) : path_(std::move(path)) {}

    void record(const QString& kind, const QString& label) const {
        if (path_.isEmpty()) return;
        QFile file(path_);
        if (!file.open(QIODevice::Append | QIODevice::Text)) return;
        file.write((kind + ' ' + label + '\n').toUtf8());
        file.flush();
    }

private:
    QString path_;
};

class SampleWindow : public QWidget {
public:
    SampleWindow(ActivationLog log, QString geometryPath)
        : log_(std::move(log)), geometryPath_(std::move(geometryPath)) {
        setWindowTitle(kTitle);
        setFixedSize(kWidth, kHeight);
        move(kX, kY);
        geometryTimer_.setSingleShot(true);
        geometryTimer_.setInterval(100);
        QObject::connect(&geometryTimer_, &QTimer::timeout, [this] { writeGeometry(); });

        auto* layout = new QVBoxLayout(this);
        layout->setMenuBar(makeMenuBar());
        layout->addLayout(makeButtons());
        layout->addLayout(makeChoices());
        layout->addLayout(makeEntry());
        auto* notes = remember("Notes", new QPlainTextEdit("First line of notes\nSecond line\nThird line"));
        layout->addWidget(notes);
        layout->addWidget(remember("Files", makeTable()));
    }

protected:
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        geometryTimer_.start();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        geometryTimer_.start();
    }
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        geometryTimer_.start();
    }

private:
    template <typename W>
    W* remember(const QString& label, W* widget) {
        labelled_.emplace_back(label, widget);
        return widget;
    }

    QHBoxLayout* makeButtons() {
        auto* row = new QHBoxLayout;
        auto* save = remember("Save", new QPushButton("Save"));
        QObject::connect(save, &QPushButton::clicked, [this] { log_.record("button", "Save"); });
        row->addWidget(save);
        // A push button with a menu is a menu button; a plain one next to it must stay a button.
        auto* options = remember("Options", new QPushButton("Options"));
        options->setMenu(makeMenu("Options", {"Compact", "Spacious"}));
        row->addWidget(options);
        auto* tools = remember("Tools", new QToolButton);
        tools->setText("Tools");
        tools->setPopupMode(QToolButton::InstantPopup);
        tools->setMenu(makeMenu("Tools", {"Sort", "Filter"}));
        row->addWidget(tools);
        row->addStretch();
        return row;
    }

    QMenu* makeMenu(const QString& title, const QStringList& items) {
        auto* menu = new QMenu(title, this);
        for (const auto& item : items) {
            QObject::connect(menu->addAction(item), &QAction::triggered, [this, item] { log_.record("menu", item); });
        }
        return menu;
    }

    QMenuBar* makeMenuBar() {
        auto* bar = new QMenuBar(this);
        bar->addMenu(makeMenu("File", {"Open", "Close"}));
        bar->addMenu(makeMenu("Edit", {"Copy", "Paste"}));
        return remember("Menu Bar", bar);
    }

    QHBoxLayout* makeChoices() {
        auto* row = new QHBoxLayout;
        auto* check = remember("Remember Me", new QCheckBox("Remember Me"));
        QObject::connect(check, &QCheckBox::toggled, [this] { log_.record("toggled", "Remember Me"); });
        row->addWidget(check);
        for (const char* name : {"Light", "Dark"}) {
            auto* radio = remember(name, new QRadioButton(name));
            QObject::connect(radio, &QRadioButton::toggled, [this, radio](bool on) {
                if (on) log_.record("radio", radio->text());
            });
            row->addWidget(radio);
        }
        row->addStretch();
        return row;
    }

    QHBoxLayout* makeEntry() {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel("Name:"));
        auto* entry = remember("Name", new QLineEdit("Hello Swisky"));
        entry->setPlaceholderText("Your name");
        row->addWidget(entry);
        return row;
    }

    QTableWidget* makeTable() {
        const std::pair<const char*, const char*> rows[] = {
            {"alpha.txt", "12"}, {"beta.png", "2048"}, {"gamma.pdf", "512"}};
        auto* table = new QTableWidget(static_cast<int>(std::size(rows)), 2);
        table->setHorizontalHeaderLabels({"Name", "Size"});
        int row = 0;
        for (const auto& [name, size] : rows) {
            table->setItem(row, 0, new QTableWidgetItem(name));
            table->setItem(row, 1, new QTableWidgetItem(size));
            ++row;
        }
        return table;
    }

    void writeGeometry() const {
        if (geometryPath_.isEmpty() || !isVisible()) return;
        QSaveFile out(geometryPath_);  // readers never see half a file
        if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) return;
        QTextStream stream(&out);
        auto line = [&](const QString& label, const QWidget* widget) {
            auto origin = widget->mapToGlobal(QPoint(0, 0));
            stream << label << '\t' << origin.x() << ' ' << origin.y() << ' ' << widget->width() << ' '
                   << widget->height() << '\n';
        };
        line("window", this);
        for (const auto& [label, widget] : labelled_) line(label, widget);
        stream.flush();
        out.commit();
    }

    ActivationLog log_;
    QString geometryPath_;
    QTimer geometryTimer_;
    std::vector<std::pair<QString, QWidget*>> labelled_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("swisky-qt-sample");
    auto arguments = QApplication::arguments();
    SampleWindow window(ActivationLog(arguments.value(1)), arguments.value(2));
    window.show();
    return QApplication::exec();
}
