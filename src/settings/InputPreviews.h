#pragma once

#include <string>

#include "storedsettings/InputPreset.h"
#include "foundation/RunLoop.h"

// The previews that show The Input itself: where it opens (Position pane) and how it looks (Looks
// pane), with the preset picker following the four look settings. The Input is reached through the
// core; until the core has made it, the settings still change and nothing is shown. Main thread only.
namespace swisky {

// The four look values of a preset.
struct InputPresetDefaults {
    double textSize;
    double backgroundOpacity;
    double cornerRadius;
    double borderThickness;
    bool operator==(const InputPresetDefaults&) const = default;
};
inline constexpr InputPresetDefaults kSwiskyInputDefaults{16, 0.9, 6, 2};
inline constexpr InputPresetDefaults kSpotlightInputDefaults{32, 0.9, 9.4, 0.43};
inline constexpr InputPresetDefaults kAlfredInputDefaults{48, 0.97, 15, 10};
inline constexpr InputPresetDefaults kInvisibleManInputDefaults{24, 0, 0, 0};

// Process-wide preview slots.
TimerRef& positionPreviewTimer();
TimerRef& inputPreviewTimer();
// Set while a preset is applied or detected: the sliders' previews and applyInputPreset then do nothing.
bool& isApplyingPreset();

// Position picker: The Input shown at the chosen place, hidden 1.28 s after the last choice.
void previewInputPosition();
// "Don't flush The Input", either way: The Input's text is emptied.
void dontFlushTheInputDidChange();

// A look slider moved (unless a preset is being applied): The Input shown where it stands with the
// value, hidden 0.28 s after the first of a run of changes; then the preset is detected.
void previewTheInput(const std::string& value, bool reposition);
// Stores the preset whose four values equal the stored ones exactly, else custom.
void detectInputPreset();
// The preset picker changed: its values are written and The Input shown with a sample text.
void applyInputPreset(InputPreset preset);
void showPresetPreview();

}  // namespace swisky
