#pragma once

#include <QColor>
#include <QWidget>

#include "core/TargetsColor.h"
#include "platform/Geometry.h"
#include "platform/Setting.h"
#include "platform/UserDefaults.h"

namespace swisky {

// One Target drawn over its element: the primary Target filled, the others outlined, in the
// colour of the targetsColor setting (read at every drawing), or black and white for VoiceOver.
// The frame is in the canvas's content coordinates, origin at the bottom left.
class TargetView : public QWidget {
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

    // Places the widget from its frame in its parent, whose Qt coordinates are flipped (origin at the
    // top left); the canvas calls it when its size changes.
    void layoutInParent();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Repaints when the colour or the custom hue changes.
    void observeSettings();
    void drawVoiceOverTarget(QPainter& painter, const QRectF& r);
    void drawColoredTarget(QPainter& painter, const QRectF& r);

    Setting<TargetsColor> targetsColor_;
    Setting<double> targetsCustomColorHue_;
    bool isPrimary_ = true;
    CGRect frame_;
    double alphaValue_ = 1;
    UserDefaults::Token settingsObserver_ = 0;
};

}  // namespace swisky
