#include "engine/Canvas.h"

#include <QObject>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "engine/TargetView.h"

namespace swisky {

namespace {

// The canvas's content: draws its shown Target views, as its panel can show them. The panel owns it.
class TargetsLayer final : public QWidget {
public:
    explicit TargetsLayer(const Panel& panel) : panel_(panel) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const auto drawing = panel_.showsTranslucency() ? TargetDrawing::translucent : TargetDrawing::shaped;
        TargetView::paintChildrenOf(*this, painter, event->rect(), drawing);
    }

private:
    const Panel& panel_;
};

// Holds removed views until the event loop deletes it, and them with it: one deferred deletion
// instead of one posted event (and one wake-up of the event loop) for each view.
class RemovedViews : public QObject {
public:
    explicit RemovedViews(std::vector<QPointer<TargetView>> views) : views_(std::move(views)) {}
    ~RemovedViews() override {
        for (const QPointer<TargetView>& view : views_) delete view.data();
    }

private:
    std::vector<QPointer<TargetView>> views_;
};

}  // namespace

Canvas::Canvas() : panel_(Panel::create()) {
    panel_->setLevel(Panel::kScreenSaverLevel);
    panel_->setIgnoresMouseEvents(true);
    panel_->setBackgroundColor(Qt::transparent);
    auto* content = new TargetsLayer(*panel_);
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    panel_->setContentWidget(content);
    panel_->setContentDrawnArea([this] { return shownSubviewsArea(); });
}

Canvas::~Canvas() = default;

void Canvas::setFrame(const CGRect& frame, bool display) {
    panel_->setFrame(frame, display);
    // The content view's height changed, so every bottom-left frame sits elsewhere in Qt's terms.
    for (TargetView* view : subviews()) view->layoutInParent();
}

QWidget* Canvas::contentView() { return panel_->contentWidget(); }

void Canvas::addSubview(TargetView* view) {
    if (!view) return;
    if (view->parent() != contentView()) view->setParent(contentView());
    view->layoutInParent();
    view->show();
    subviews_.emplace_back(view);
}

// Views stay children until deleted, hidden: taking 1,000 of them out of the content view one by one
// costs more than a keystroke may.
void Canvas::removeAllSubviews() {
    if (subviews_.empty()) return;
    setNeedsDisplay();
    for (const QPointer<TargetView>& view : subviews_)
        if (view) view->hide();
    (new RemovedViews(std::move(subviews_)))->deleteLater();
    subviews_.clear();
}

// The panel's window as a whole: over a translucent window that is what makes the region checks cheap.
void Canvas::setNeedsDisplay() { contentView()->window()->update(); }

std::vector<TargetView*> Canvas::subviews() const {
    std::vector<TargetView*> views;
    for (const QPointer<TargetView>& view : subviews_)
        if (view) views.push_back(view.data());
    return views;
}

QRect Canvas::shownSubviewsArea() const {
    QRect area;
    for (const QPointer<TargetView>& view : subviews_)
        if (view && view->isVisible()) area |= view->geometry();
    return area;
}

Canvas& inspectorCanvas() {
    // Kept for the life of the process, never destroyed (it may outlive the application object).
    static Canvas* canvas = new Canvas;
    return *canvas;
}

}  // namespace swisky
