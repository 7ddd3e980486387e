#pragma once

#include <memory>

#include "engine/CoreEngines.h"
#include "storedsettings/HazeOverWindowStyle.h"
#include "foundation/Geometry.h"
#include "platform/Panel.h"
#include "foundation/Setting.h"

namespace swisky {

// The black, click-through panel that dims what lies behind the Targets, at the opacity of the
// hazeOverWindowOpacity setting: over the whole screen above everything, or at the normal level
// directly below the frontmost window. Never ordered out; a reset fades it to transparent.
// Main thread only.
class HazeOverWindow {
public:
    explicit HazeOverWindow(CoreEngines engines);
    ~HazeOverWindow();
    HazeOverWindow(const HazeOverWindow&) = delete;
    HazeOverWindow& operator=(const HazeOverWindow&) = delete;

    Panel& panel() { return *panel_; }
    const Panel& panel() const { return *panel_; }

    void setFrame(const CGRect& frame, bool display) { panel_->setFrame(frame, display); }
    // Takes level, opacity, frame and place in the window order from the frontmost window.
    void hazeOver();

    void setAlphaValue(double alpha) { panel_->setAlphaValue(alpha); }
    // Fades to transparent through the animator.
    void fadeOut() { panel_->animateAlphaValue(0); }
    double alphaValue() const { return panel_->alphaValue(); }

private:
    // Level, opacity and frame for the style.
    void apply(const CGRect& frame);
    void orderBelowFrontmostWindow(CGWindowID windowNumber);

    CoreEngines engines_;
    std::unique_ptr<Panel> panel_;
    Setting<HazeOverWindowStyle> hazeOverWindowStyle_;
    Setting<double> hazeOverWindowOpacity_;
};

}  // namespace swisky
