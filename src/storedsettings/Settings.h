#pragma once

#include <string>

#include "storedsettings/HazeOverWindowStyle.h"
#include "storedsettings/InputPosition.h"
#include "storedsettings/InputPreset.h"
#include "storedsettings/SettingsKey.h"
#include "storedsettings/TargetsColor.h"
#include "storedsettings/FuzzyMatchingFlavor.h"
#include "foundation/Setting.h"

// Every stored setting with its key and default, so that all readers of a key agree on the default;
// a Double's range is the one its slider offers, and every reader sees a stored value inside it.
// No binding writes its default: a key holds a value only once a control has written one.
namespace swisky::Settings {

// The Input
inline Setting<InputPosition> inputPosition() {
    return {std::string(SettingsKey::inputPosition), InputPosition::aboveWindow};
}
inline Setting<bool> dontFlushTheInput() { return {"dontFlushTheInput", false}; }
inline Setting<double> inputTextSize() { return {std::string(SettingsKey::inputTextSize), 16.0, {12, 48}}; }
inline Setting<double> inputBackgroundOpacity() { return {"inputBackgroundOpacity", 0.9, {0, 1}}; }
inline Setting<double> inputCornerRadius() { return {"inputCornerRadius", 6.0, {0, 15}}; }
inline Setting<double> inputBorderThickness() { return {"inputBorderThickness", 2.0, {0, 10}}; }
inline Setting<InputPreset> inputPreset() { return {std::string(SettingsKey::inputPreset), InputPreset::swisky}; }

// Targets and background
inline Setting<TargetsColor> targetsColor() {
    return {std::string(SettingsKey::targetsColor), TargetsColor::findHighlight};
}
// The one key with two defaults: Targets draw hue 0.5 while the Looks pane's slider stands at 0.28,
// until the slider's first move stores a value both then read.
inline Setting<double> targetsCustomColorHueAtTargetView() { return {"targetsCustomColorHue", 0.5, {0, 1}}; }
inline Setting<double> targetsCustomColorHueAtLooksPane() { return {"targetsCustomColorHue", 0.28, {0, 1}}; }
inline Setting<HazeOverWindowStyle> hazeOverWindowStyle() {
    return {"hazeOverWindowStyle", HazeOverWindowStyle::fadeOutExceptDockMenuBarAndFrontmostApp};
}
inline Setting<double> hazeOverWindowOpacity() { return {"hazeOverWindowOpacity", 0.2, {0.1, 0.9}}; }

// Search
inline Setting<bool> searchIncludesAppMenus() { return {"searchIncludesAppMenus", true}; }
inline Setting<bool> searchIncludesStatusItems() { return {"searchIncludesStatusItems", true}; }
inline Setting<bool> searchIncludesNotifications() { return {"searchIncludesNotifications", true}; }
inline Setting<bool> searchIncludesDock() { return {"searchIncludesDock", false}; }
inline Setting<bool> searchIncludesTrafficLightButtons() { return {"searchIncludesTrafficLightButtons", false}; }
inline Setting<FuzzyMatchingFlavor> fuzzyMatchingFlavor() {
    return {"fuzzyMatchingFlavor", FuzzyMatchingFlavor::swiskyClassic};
}
inline Setting<bool> ignoreSafariTabsAndURLs() { return {"ignoreSafariTabsAndURLs", false}; }

// Menu-bar icon
inline Setting<bool> hideMenuBarIcon() { return {std::string(SettingsKey::hideMenuBarIcon), false}; }
inline Setting<bool> allowTemporaryHidingOfMenuBarIcon() { return {"allowTemporaryHidingOfMenuBarIcon", false}; }

// Extra behaviour
inline Setting<bool> allowCopyingOfTextAndMetadata() { return {"allowCopyingOfTextAndMetadata", false}; }
inline Setting<bool> preventScrollingWhenSwisking() { return {"preventScrollingWhenSwisking", false}; }
inline Setting<bool> allowCyclingThroughTargets() { return {"allowCyclingThroughTargets", false}; }
inline Setting<bool> repositionMouseAfterClick() { return {"repositionMouseAfterClick", false}; }

// The update controller's own automatic-check switch, edited directly by the General pane.
inline constexpr std::string_view automaticallyChecksForUpdatesKey = "updaterAutomaticallyChecksForUpdates";
inline Setting<bool> automaticallyChecksForUpdates() { return {std::string(automaticallyChecksForUpdatesKey), true}; }

}  // namespace swisky::Settings
