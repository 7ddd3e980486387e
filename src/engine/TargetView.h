#pragma once

#include <QColor>
#include <QObject>
#include <QRect>

class QPainter;
class QWidget;

#include "storedsettings/TargetsColor.h"
#include "foundation/Geometry.h"
#include "foundation/Setting.h"
#include "foundation/UserDefaults.h"

namespace swisky {

// How a panel shows what is drawn on it: partly transparent pixels blended under a compositor;
// without one, every drawn pixel at full strength through the window's shape.
enum class TargetDrawing { translucent, shaped };

// One Target drawn over its element: the primary Target filled, the others outlined, in the
// colour of the targetsColor setting (read at every drawing), or black and white for VoiceOver.
// The frame is in the canvas's content coordinates, origin at the bottom left.
//
// Not a widget: the widget it is a child of draws its shown views (see paint), so that a thousand
// Targets cost no thousand widgets (each made, shown, made accessible and deleted at every keystroke).
class TargetView : public QObject {
public:
    TargetView(const CGRect& frame, bool isPrimary, QWidget* parent = nullptr);
    ~TargetView() override;

    bool isPrimary() const { return isPrimary_; }
    // Repaints.
    void setIsPrimary(bool isPrimary);

    // Grown by 3 points on every side when made under the VoiceOver colour.
    CGRect targetFrame() const { return frame_; }

    // The colour of the current targetsColor setting.
    QColor targetColor() const;
    // The opacity the view is drawn at: 0.6 for the primary Target, 0.9 for the others.
    double alphaValue() const { return alphaValue_; }

    // Places the view from its frame in its parent widget, whose Qt coordinates are flipped (origin
    // at the top left); the canvas calls it when its size changes.
    void layoutInParent();
    // Where the view lies in its parent widget's coordinates.
    QRect geometry() const { return geometry_; }
    QWidget* parentWidget() const;

    // Drawn by its parent widget only while shown; each change repaints its place there.
    bool isVisible() const { return visible_; }
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    void setVisible(bool visible);

    // Draws the view at its place, for its parent widget's paint event. Shaped, the primary Target
    // is a bold frame with a sparse tint of rows and every pixel opaque, so that its control's label
    // shows between them.
    void paint(QPainter& painter, TargetDrawing drawing = TargetDrawing::translucent);
    // Draws the parent's shown views that meet the rectangle, in adding order (later ones on top).
    static void paintChildrenOf(const QWidget& parent, QPainter& painter, const QRect& exposed,
                                TargetDrawing drawing = TargetDrawing::translucent);

private:
    // Repaints the view's place in its parent widget.
    void update();
    // Repaints when the colour or the custom hue changes.
    void observeSettings();
    void drawVoiceOverTarget(QPainter& painter, const QRectF& r);
    void drawColoredTarget(QPainter& painter, const QRectF& r);
    void drawShapedTarget(QPainter& painter, const QRect& r);

    Setting<TargetsColor> targetsColor_;
    Setting<double> targetsCustomColorHue_;
    bool isPrimary_ = true;
    CGRect frame_;
    double alphaValue_ = 1;
    QRect geometry_;
    bool visible_ = false;
    UserDefaults::Token settingsObserver_ = 0;
};

}  // namespace swisky
