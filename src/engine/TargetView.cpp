#include "engine/TargetView.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include "storedsettings/Settings.h"
#include "foundation/UserDefaults.h"

namespace swisky {

namespace {

constexpr double kVoiceOverGrowth = 3;

struct Stroke {
    double width;
    QColor color;
    double inset;
};

// Without a compositor: the primary's frame, the contrasting line inside it, and a tint of single
// dots in a staggered lattice, one pixel in eight at most, so that a label below reads between them.
// Each dot is a rectangle of the window's shape: a large Target gets a sparser lattice.
constexpr int kShapedPrimaryFrame = 3;
constexpr int kShapedTintRowSpacing = 2;
constexpr int kShapedTintDotSpacing = 4;
constexpr int kMaxShapedTintDots = 4000;

QRectF insetRect(const QRectF& rect, double inset) { return rect.adjusted(inset, inset, -inset, -inset); }

// A band `width` pixels wide just inside the rectangle's edge, in whole pixels: shaped windows show
// every pixel touched, so nothing is antialiased.
void fillFrame(QPainter& painter, const QRect& rect, int width, const QColor& color) {
    if (rect.width() <= 2 * width || rect.height() <= 2 * width) {
        painter.fillRect(rect, color);
        return;
    }
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), width), color);
    painter.fillRect(QRect(rect.left(), rect.bottom() - width + 1, rect.width(), width), color);
    painter.fillRect(QRect(rect.left(), rect.top() + width, width, rect.height() - 2 * width), color);
    painter.fillRect(QRect(rect.right() - width + 1, rect.top() + width, width, rect.height() - 2 * width), color);
}

QRect insetRect(const QRect& rect, int inset) { return rect.adjusted(inset, inset, -inset, -inset); }

// Dots in rows kShapedTintRowSpacing apart, kShapedTintDotSpacing apart in a row, every other row
// shifted by half of that; spread further over a large area to keep their number bounded.
void drawShapedTint(QPainter& painter, const QRect& area, const QColor& color) {
    if (area.isEmpty()) return;
    const double dots = double(area.width()) * area.height() / (kShapedTintRowSpacing * kShapedTintDotSpacing);
    const int scale = std::max(1, int(std::ceil(std::sqrt(dots / kMaxShapedTintDots))));
    const int rowSpacing = kShapedTintRowSpacing * scale, dotSpacing = kShapedTintDotSpacing * scale;
    for (int row = 0, y = area.top() + rowSpacing / 2; y <= area.bottom(); ++row, y += rowSpacing)
        for (int x = area.left() + (row % 2 ? dotSpacing / 2 : 0) + 1; x <= area.right(); x += dotSpacing)
            painter.fillRect(QRect(x, y, 1, 1), color);
}

// A line that tells the frame from what lies behind it, whatever the colour.
QColor contrastingColor(const QColor& color) { return color.lightness() > 140 ? QColor(Qt::black) : QColor(Qt::white); }

void strokeRect(QPainter& painter, const QRectF& rect, const Stroke& stroke) {
    QPen pen(stroke.color, stroke.width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(insetRect(rect, stroke.inset));
}

// The desktop's own colours stand for the system colours: the selection colour for the find
// highlight, the link colour (the accent role of newer Qt versions) for the accent, and the
// selection colour of an inactive control for the selected-control colour.
QColor systemColor(TargetsColor color) {
    const QPalette palette = QApplication::palette();
    switch (color) {
        case TargetsColor::accent: return palette.color(QPalette::Active, QPalette::Link);
        case TargetsColor::highlight: return palette.color(QPalette::Inactive, QPalette::Highlight);
        default: return palette.color(QPalette::Active, QPalette::Highlight);
    }
}

}  // namespace

TargetView::TargetView(const CGRect& frame, bool isPrimary, QWidget* parent)
    : QObject(parent),
      targetsColor_(Settings::targetsColor()),
      targetsCustomColorHue_(Settings::targetsCustomColorHueAtTargetView()),
      frame_(CGRectStandardize(frame)) {
    // The growth is decided once; the drawing style at every drawing.
    if (targetsColor_.get() == TargetsColor::voiceOver)
        frame_ = CGRectMake(frame_.minX() - kVoiceOverGrowth, frame_.minY() - kVoiceOverGrowth,
                            frame_.width() + 2 * kVoiceOverGrowth, frame_.height() + 2 * kVoiceOverGrowth);
    isPrimary_ = isPrimary;
    observeSettings();
    layoutInParent();
}

TargetView::~TargetView() {
    UserDefaults::standard().removeObserver(settingsObserver_);
    update();
}

QWidget* TargetView::parentWidget() const {
    QObject* owner = parent();
    return owner && owner->isWidgetType() ? static_cast<QWidget*>(owner) : nullptr;
}

void TargetView::update() {
    if (!visible_) return;
    if (QWidget* widget = parentWidget()) widget->update(geometry_);
}

void TargetView::setVisible(bool visible) {
    if (visible_ == visible) return;
    if (!visible) update();
    visible_ = visible;
    if (visible) update();
}

void TargetView::observeSettings() {
    QPointer<TargetView> self(this);
    std::string colorKey = targetsColor_.key(), hueKey = targetsCustomColorHue_.key();
    settingsObserver_ = UserDefaults::standard().observe([self, colorKey, hueKey](const std::string& key) {
        if (key != colorKey && key != hueKey) return;
        QMetaObject::invokeMethod(qApp, [self] {
            if (self) self->update();
        }, QThread::currentThread() == qApp->thread() ? Qt::DirectConnection : Qt::QueuedConnection);
    });
}

void TargetView::setIsPrimary(bool isPrimary) {
    isPrimary_ = isPrimary;
    update();
}

QColor TargetView::targetColor() const {
    switch (targetsColor_.get()) {
        case TargetsColor::findHighlight:
        case TargetsColor::accent:
        case TargetsColor::highlight: return systemColor(targetsColor_.get());
        case TargetsColor::voiceOver: return Qt::black;
        case TargetsColor::belmoPastelPink: return QColor::fromRgbF(0.96f, 0.76f, 0.84f, 1);
        case TargetsColor::tikosFavoriteBlue: return QColor::fromRgbF(0.47f, 0.91f, 0.84f, 1);
        case TargetsColor::rsFlamboyantFuchsia: return QColor::fromHsvF(0.84f, 1, 1, 1);
        case TargetsColor::custom: {
            // A stored hue outside 0...1 would make no colour at all.
            double hue = targetsCustomColorHue_.get();
            return QColor::fromHsvF(float(hue), 1, 1, 1);
        }
    }
    return Qt::black;
}

// Qt places children from the parent's top left; our frames count from its bottom left.
void TargetView::layoutInParent() {
    QWidget* parent = parentWidget();
    int parentHeight = parent ? parent->height() : 0;
    int x = int(std::lround(frame_.minX()));
    int y = parentHeight - int(std::lround(frame_.maxY()));
    QRect geometry(x, y, int(std::lround(frame_.width())), int(std::lround(frame_.height())));
    if (geometry == geometry_) return;
    update();
    geometry_ = geometry;
    update();
}

void TargetView::paintChildrenOf(const QWidget& parent, QPainter& painter, const QRect& exposed, TargetDrawing drawing) {
    for (QObject* child : parent.children()) {
        auto* view = dynamic_cast<TargetView*>(child);
        if (view && view->isVisible() && view->geometry().intersects(exposed)) view->paint(painter, drawing);
    }
}

// The view's alpha applies to the view as a whole (a stroke over the fill does not show the fill
// through), so the VoiceOver drawing, whose strokes overlap, is drawn opaque into a layer that is
// then laid down at that alpha. The coloured drawing is one fill or one stroke: it is drawn at the
// alpha directly, which a thousand Targets repainted at every keystroke notice.
void TargetView::paint(QPainter& painter, TargetDrawing drawing) {
    painter.save();
    painter.translate(geometry_.topLeft());
    if (drawing == TargetDrawing::shaped) {
        alphaValue_ = 1;
        drawShapedTarget(painter, QRect(QPoint(0, 0), geometry_.size()));
        painter.restore();
        return;
    }
    alphaValue_ = isPrimary_ ? 0.6 : 0.9;
    const QRectF local(0, 0, geometry_.width(), geometry_.height());
    painter.setOpacity(alphaValue_);
    if (targetsColor_.get() != TargetsColor::voiceOver) {
        painter.setRenderHint(QPainter::Antialiasing);
        drawColoredTarget(painter, local);
    } else {
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        QImage layer(geometry_.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(ratio);
        layer.fill(Qt::transparent);
        {
            QPainter layerPainter(&layer);
            layerPainter.setRenderHint(QPainter::Antialiasing);
            drawVoiceOverTarget(layerPainter, local);
        }
        painter.drawImage(QPointF(0, 0), layer);
    }
    painter.restore();
}

void TargetView::drawColoredTarget(QPainter& painter, const QRectF& r) {
    if (isPrimary_) painter.fillRect(r, targetColor());
    else strokeRect(painter, r, {2, targetColor(), 2});
}

void TargetView::drawVoiceOverTarget(QPainter& painter, const QRectF& r) {
    if (isPrimary_) {
        painter.fillRect(r, Qt::white);
        strokeRect(painter, r, {2.5, Qt::black, 2.5});
        return;
    }
    for (const Stroke& stroke : {Stroke{1.5, Qt::white, 1.5}, Stroke{2.5, Qt::black, 3.5}, Stroke{1.5, Qt::white, 5.5}})
        strokeRect(painter, r, stroke);
}

// Every pixel opaque: a window without a compositor shows a partly transparent pixel dark, so the
// see-through of the translucent drawing becomes gaps. The others keep their outlines; the primary
// stands out by a bold frame and a tint of spaced rows, and the label below it shows between them.
void TargetView::drawShapedTarget(QPainter& painter, const QRect& r) {
    const bool voiceOver = targetsColor_.get() == TargetsColor::voiceOver;
    if (!isPrimary_) {
        if (voiceOver) {
            fillFrame(painter, insetRect(r, 1), 1, Qt::white);
            fillFrame(painter, insetRect(r, 2), 3, Qt::black);
            fillFrame(painter, insetRect(r, 5), 1, Qt::white);
        } else {
            fillFrame(painter, insetRect(r, 1), 2, targetColor());
        }
        return;
    }
    const QColor color = voiceOver ? QColor(Qt::black) : targetColor();
    const QColor tint = voiceOver ? QColor(Qt::white) : color;
    fillFrame(painter, r, kShapedPrimaryFrame, color);
    fillFrame(painter, insetRect(r, kShapedPrimaryFrame), 1, contrastingColor(color));
    drawShapedTint(painter, insetRect(r, kShapedPrimaryFrame + 1), tint);
}

}  // namespace swisky
