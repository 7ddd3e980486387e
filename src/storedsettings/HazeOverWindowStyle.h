#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "foundation/Setting.h"

namespace swisky {

// What the haze-over window dims while Targets are shown.
enum class HazeOverWindowStyle {
    onlyTargets,
    fadeOutWholeScreen,
    fadeOutExceptDockMenuBarAndFrontmostApp,
};

template <>
struct EnumCases<HazeOverWindowStyle> {
    static constexpr std::array<std::pair<HazeOverWindowStyle, std::string_view>, 3> all() {
        return {{{HazeOverWindowStyle::onlyTargets, "onlyTargets"},
                 {HazeOverWindowStyle::fadeOutWholeScreen, "fadeOutWholeScreen"},
                 {HazeOverWindowStyle::fadeOutExceptDockMenuBarAndFrontmostApp,
                  "fadeOutExceptDockMenuBarAndFrontmostApp"}}};
    }
};

constexpr std::string_view displayText(HazeOverWindowStyle style) {
    switch (style) {
        case HazeOverWindowStyle::onlyTargets: return "nothing";
        case HazeOverWindowStyle::fadeOutWholeScreen: return "the whole screen";
        case HazeOverWindowStyle::fadeOutExceptDockMenuBarAndFrontmostApp:
            return "everything except the Dock, the Menu Bars, and the frontmost app";
    }
    return {};
}

}  // namespace swisky
