#include "engine/TargetView.h"

#include <QEvent>
#include <QPainter>

#include "core/Settings.h"

namespace swisky {

TargetView::TargetView(const CGRect& frame, bool isPrimary, QWidget* parent)
    : QWidget(parent),
      targetsColor_(Settings::targetsColor()),
      targetsCustomColorHue_(Settings::targetsCustomColorHueAtTargetView()),
      isPrimary_(isPrimary),
      frame_(frame) {}

void TargetView::setIsPrimary(bool isPrimary) {
    isPrimary_ = isPrimary;
    update();
}

QColor TargetView::targetColor() const { return Qt::black; }

void TargetView::layoutInParent() {}

void TargetView::paintEvent(QPaintEvent*) {}

bool TargetView::event(QEvent* event) { return QWidget::event(event); }

void TargetView::drawVoiceOverTarget(QPainter&, const QRectF&) {}
void TargetView::drawColoredTarget(QPainter&, const QRectF&) {}

}  // namespace swisky
