#include "engine/Canvas.h"

#include <QWidget>

#include "engine/TargetView.h"

namespace swisky {

Canvas::Canvas() : panel_(Panel::create()) {
    panel_->setLevel(Panel::kScreenSaverLevel);
    panel_->setIgnoresMouseEvents(true);
    panel_->setBackgroundColor(Qt::transparent);
    auto* content = new QWidget;
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    panel_->setContentWidget(content);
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
    if (view->parentWidget() != contentView()) view->setParent(contentView());
    view->layoutInParent();
    view->show();
    subviews_.emplace_back(view);
}

// Views stay children until deleted: taking 1,000 of them out of the content view one by one costs
// more than a keystroke may.
void Canvas::removeAllSubviews() {
    for (const QPointer<TargetView>& view : subviews_) {
        if (!view) continue;
        view->hide();
        view->deleteLater();
    }
    subviews_.clear();
}

std::vector<TargetView*> Canvas::subviews() const {
    std::vector<TargetView*> views;
    for (const QPointer<TargetView>& view : subviews_)
        if (view) views.push_back(view.data());
    return views;
}

Canvas& inspectorCanvas() {
    // Kept for the life of the process, never destroyed (it may outlive the application object).
    static Canvas* canvas = new Canvas;
    return *canvas;
}

}  // namespace swisky
