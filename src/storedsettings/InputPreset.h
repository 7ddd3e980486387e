#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "foundation/Setting.h"

namespace swisky {

// The named looks of The Input; swisky is the look of the look settings' defaults.
enum class InputPreset {
    swisky,
    spotlight,
    alfred,
    invisibleMan,
    custom,
};

template <>
struct EnumCases<InputPreset> {
    static constexpr std::array<std::pair<InputPreset, std::string_view>, 5> all() {
        return {{{InputPreset::swisky, "swisky"},
                 {InputPreset::spotlight, "spotlight"},
                 {InputPreset::alfred, "alfred"},
                 {InputPreset::invisibleMan, "invisibleMan"},
                 {InputPreset::custom, "custom"}}};
    }
};

constexpr std::string_view displayText(InputPreset preset) {
    switch (preset) {
        case InputPreset::swisky: return "Swisky";
        case InputPreset::spotlight: return "\u00C0 la Spotlight";
        case InputPreset::alfred: return "kinda Alfred";
        case InputPreset::invisibleMan: return "The Invisible Man";
        case InputPreset::custom: return "custom";
    }
    return {};
}

}  // namespace swisky
