#pragma once

#include <string_view>

namespace swisky::SettingsKey {

// Keys read in more than one place; the others are spelled at their binding in Settings.h.
inline constexpr std::string_view hideMenuBarIcon = "hideMenuBarIcon";
inline constexpr std::string_view inputTextSize = "inputTextSize";
inline constexpr std::string_view inputPreset = "inputPreset";
inline constexpr std::string_view targetsColor = "targetsColor";
inline constexpr std::string_view inputPosition = "inputPosition";

// Left behind by older versions; removed at every start.
inline constexpr std::string_view searchCase = "searchCase";
inline constexpr std::string_view inputWidth = "inputWidth";

}  // namespace swisky::SettingsKey
