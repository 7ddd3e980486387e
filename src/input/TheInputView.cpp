#include "input/TheInputView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "storedsettings/Settings.h"
#include "input/InputTextField.h"
#include "input/TheInput.h"
#include "platform/Panel.h"

namespace swisky {

TheInputView::TheInputView(TheInput& theInput, QWidget* parent)
    : QWidget(parent),
      theInput_(theInput),
      textField_(new InputTextField(theInput, this)),
      inputBackgroundOpacity_(Settings::inputBackgroundOpacity()),
      inputCornerRadius_(Settings::inputCornerRadius()),
      inputBorderThickness_(Settings::inputBorderThickness()),
      defaults_(&UserDefaults::standard()) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusProxy(textField_);
    settingsObserver_ = defaults_->observe([this](const std::string& key) {
        if (key == inputBackgroundOpacity_.key() || key == inputCornerRadius_.key() ||
            key == inputBorderThickness_.key())
            QMetaObject::invokeMethod(this, [this] { update(); });
    });
    applyLook();
}

TheInputView::~TheInputView() {
    if (&UserDefaults::standard() == defaults_) defaults_->removeObserver(settingsObserver_);
}

bool TheInputView::isDark() const { return palette().color(QPalette::Window).lightness() < 128; }

QColor TheInputView::foregroundColor() const { return isDark() ? Qt::white : Qt::black; }

// Without a compositor a partly transparent background shows as a dotted dark film: any
// background at all is drawn opaque there.
QColor TheInputView::backgroundColor() const {
    QColor fill = isDark() ? Qt::black : Qt::white;
    const double opacity = inputBackgroundOpacity_.get();
    fill.setAlphaF(showsTranslucency() || opacity == 0 ? opacity : 1.0);
    return fill;
}

bool TheInputView::showsTranslucency() const { return theInput_.panel().showsTranslucency(); }

QRectF TheInputView::boxRect() const { return QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin); }

double TheInputView::preferredHeight() const { return textField_->preferredHeight() + 2 * kMargin; }

void TheInputView::fitPanelToContent() { textField_->widthDidChange(textField_->measuredWidth()); }

void TheInputView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A shaped window shows the partly covered pixels of a smooth edge dark.
    painter.setRenderHint(QPainter::Antialiasing, showsTranslucency());
    const double radius = inputCornerRadius_.get();
    QPainterPath box;
    box.addRoundedRect(boxRect(), radius, radius);
    painter.fillPath(box, backgroundColor());
    const double thickness = inputBorderThickness_.get();
    if (thickness > 0) {
        QPen border(foregroundColor(), thickness, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        border.setMiterLimit(10);
        painter.strokePath(box, border);
    }
}

void TheInputView::resizeEvent(QResizeEvent*) { textField_->setGeometry(boxRect().toRect()); }

void TheInputView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) applyLook();
    QWidget::changeEvent(event);
}

void TheInputView::applyLook() {
    textField_->setForegroundColor(foregroundColor());
    update();
}

// Dragging the background moves the panel (the text field takes its own presses).
void TheInputView::mousePressEvent(QMouseEvent* event) {
    dragging_ = theInput_.panel().isMovableByWindowBackground() && event->button() == Qt::LeftButton;
    dragStart_ = event->globalPosition();
}

void TheInputView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    QPointF delta = event->globalPosition() - dragStart_;
    dragStart_ = event->globalPosition();
    Panel& panel = theInput_.panel();
    CGRect frame = panel.frame();
    // Screen y grows downwards; the panel's frame upwards.
    frame.origin.x += delta.x();
    frame.origin.y -= delta.y();
    panel.setFrame(frame, false);
}

}  // namespace swisky
