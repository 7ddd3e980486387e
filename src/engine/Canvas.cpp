#include "engine/Canvas.h"

#include <QWidget>

#include "engine/TargetView.h"

namespace swisky {

Canvas::Canvas() : panel_(Panel::create()) {
    panel_->setLevel(Panel::kScreenSaverLevel);
    panel_->setIgnoresMouseEvents(true);
    panel_->setBackgroundColor(Qt::transparent);
    panel_->setContentWidget(new QWidget);
}

Canvas::~Canvas() = default;

void Canvas::setFrame(const CGRect& frame, bool display) { panel_->setFrame(frame, display); }

QWidget* Canvas::contentView() { return panel_->contentWidget(); }

void Canvas::addSubview(TargetView*) {}

void Canvas::removeAllSubviews() {}

std::vector<TargetView*> Canvas::subviews() const { return {}; }

Canvas& inspectorCanvas() {
    static Canvas* canvas = new Canvas;
    return *canvas;
}

}  // namespace swisky
