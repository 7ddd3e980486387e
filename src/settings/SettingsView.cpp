#include "settings/SettingsView.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "settings/ExtraPane.h"
#include "settings/GeneralPane.h"
#include "settings/LooksPane.h"
#include "settings/PositionPane.h"
#include "settings/SearchPane.h"

namespace swisky {

namespace {

// A page of the tab widget: its pane, of fixed width, in the middle. Its size is the pane's at that
// width, wrapped texts included, so that the window can be fitted to it.
class PanePage : public QWidget {
public:
    explicit PanePage(QWidget* pane) : pane_(pane) {
        auto* layout = new QHBoxLayout(this);
        const int margin = style()->pixelMetric(QStyle::PM_LayoutTopMargin);
        layout->setContentsMargins(0, margin, 0, margin);
        layout->addStretch(1);
        layout->addWidget(pane, 0, Qt::AlignTop);
        layout->addStretch(1);
    }
    QSize sizeHint() const override {
        const QMargins margins = layout()->contentsMargins();
        const int width = pane_->width();
        const int height = pane_->hasHeightForWidth() ? pane_->heightForWidth(width) : pane_->sizeHint().height();
        return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return false; }

private:
    QWidget* pane_;
};

// Sized by the page shown: a tab widget's own size hint is that of its largest page, shown or not.
// Its minimum leaves out the pages whose size policy is Ignored, and a page's minimum is its size.
class PaneTabs : public QTabWidget {
public:
    using QTabWidget::QTabWidget;
    QSize sizeHint() const override { return minimumSizeHint(); }
    bool hasHeightForWidth() const override { return false; }
};

}  // namespace

SettingsView::SettingsView(QWidget* parent) : QWidget(parent), tabs_(new PaneTabs(this)) {
    setObjectName("SettingsView");
    // The tab bar is shown whole, without scroll arrows, even where it is wider than a pane.
    tabs_->setUsesScrollButtons(false);
    addPane(new GeneralPane, SettingsSymbol::gearshape, "General");
    addPane(new SearchPane, SettingsSymbol::magnifyingglass, "Search");
    addPane(new LooksPane, SettingsSymbol::mouth, "Looks");
    addPane(new PositionPane, SettingsSymbol::mappin, "Position");
    addPane(new ExtraPane, SettingsSymbol::wandAndStars, "Extra");

    // The default margin all round, and once more at the leading and trailing edges.
    const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2 * margin, margin, 2 * margin, margin);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(tabs_);

    connect(tabs_, &QTabWidget::currentChanged, this, [this] { fitCurrentPane(); });
    fitCurrentPane();
}

void SettingsView::addPane(QWidget* pane, SettingsSymbol symbol, const char* title) {
    tabs_->addTab(new PanePage(pane), settingsTabIcon(symbol), QString::fromUtf8(title));
}

// Only the pane shown counts for the size, so the window follows its content from tab to tab.
void SettingsView::fitCurrentPane() {
    for (int i = 0; i < tabs_->count(); ++i) {
        const bool current = i == tabs_->currentIndex();
        tabs_->widget(i)->setSizePolicy(QSizePolicy::Preferred,
                                        current ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    setWindowTitle(tabs_->tabText(tabs_->currentIndex()));
    // Pages that are not shown do not tell their parents that their size changed.
    tabs_->updateGeometry();
    layout()->invalidate();
    layout()->activate();
    keepOnScreen();
}

void SettingsView::centreOnScreen() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen || !isWindow()) return;
    layout()->activate();
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
    keepOnScreen();
}

// A taller pane grows the window downwards: it moves up as far as needed to stay whole on its screen.
void SettingsView::keepOnScreen() {
    QScreen* screen = this->screen();
    if (!screen || !isWindow()) return;
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    const int overhang = std::min(frame.bottom() - area.bottom(), frame.top() - area.top());
    if (overhang > 0) move(pos() - QPoint(0, overhang));
}

}  // namespace swisky
