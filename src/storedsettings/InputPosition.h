#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "foundation/Setting.h"

namespace swisky {

// Where The Input opens.
enum class InputPosition {
    fixed,
    aboveWindow,
    aboveInput,
    aboveMouse,
};

template <>
struct EnumCases<InputPosition> {
    static constexpr std::array<std::pair<InputPosition, std::string_view>, 4> all() {
        return {{{InputPosition::fixed, "fixed"},
                 {InputPosition::aboveWindow, "aboveWindow"},
                 {InputPosition::aboveInput, "aboveInput"},
                 {InputPosition::aboveMouse, "aboveMouse"}}};
    }
};

constexpr std::string_view displayText(InputPosition position) {
    switch (position) {
        case InputPosition::fixed: return "where you left it";
        case InputPosition::aboveWindow: return "above the frontmost window";
        case InputPosition::aboveInput: return "above the current input";
        case InputPosition::aboveMouse: return "above the mouse cursor";
    }
    return {};
}

}  // namespace swisky
