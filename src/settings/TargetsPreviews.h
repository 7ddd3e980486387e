#pragma once

#include <memory>

#include "accessibility/AccessibilityElement.h"
#include "storedsettings/TargetsColor.h"
#include "foundation/RunLoop.h"

// The Looks pane's live previews of the Targets and of the dimming, shown through the engine of The
// Input on the real screen. They do nothing while the core has not made the engine. Main thread only.
namespace swisky {

// What the Targets section keeps between its previews; copies of the section share it.
struct TargetsPreviewState {
    // The elements the running preview shows Targets on.
    AccessibilityElementSet elements;
    // The elements have been gathered once for the running hue preview.
    bool alreadyPreloaded = false;
};
using TargetsPreviewStateRef = std::shared_ptr<TargetsPreviewState>;

// The pending end of a Targets preview (colour or hue), and of a haze preview; empty until first used.
TimerRef& targetsPreviewTimer();
TimerRef& hazePreviewTimer();

// The colour picker's change handler: except for the custom colour, gathers the frontmost window's
// elements and shows a Target on each for 1.28 s.
void targetsColorDidChange(TargetsColor color, const TargetsPreviewStateRef& state);
// Gathers off the main thread, then shows the preview.
void preloadElementsForPreview(const TargetsPreviewStateRef& state);
void showTargetsPreview(const TargetsPreviewStateRef& state);
// The hue slider's change handler: Targets on the elements the engine holds now (gathering them for the
// next change when this preview has not yet), until 0.28 s after the last change.
void previewTargets(double hue, const TargetsPreviewStateRef& state);
void resetTargetsPreview(const TargetsPreviewStateRef& state);
// The opacity slider's change handler: the dimming, until 0.28 s after the last change.
void previewHaze();

}  // namespace swisky
