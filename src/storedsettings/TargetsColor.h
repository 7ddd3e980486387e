#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "foundation/Setting.h"

namespace swisky {

// The colour in which the Targets are drawn.
enum class TargetsColor {
    findHighlight,
    accent,
    highlight,
    voiceOver,
    belmoPastelPink,
    tikosFavoriteBlue,
    rsFlamboyantFuchsia,
    custom,
};

template <>
struct EnumCases<TargetsColor> {
    static constexpr std::array<std::pair<TargetsColor, std::string_view>, 8> all() {
        return {{{TargetsColor::findHighlight, "findHighlight"},
                 {TargetsColor::accent, "accent"},
                 {TargetsColor::highlight, "highlight"},
                 {TargetsColor::voiceOver, "voiceOver"},
                 {TargetsColor::belmoPastelPink, "belmoPastelPink"},
                 {TargetsColor::tikosFavoriteBlue, "tikosFavoriteBlue"},
                 {TargetsColor::rsFlamboyantFuchsia, "rsFlamboyantFuchsia"},
                 {TargetsColor::custom, "custom"}}};
    }
};

// The name the settings panes show for a case.
constexpr std::string_view displayText(TargetsColor color) {
    switch (color) {
        case TargetsColor::findHighlight: return "Desktop Selection color";
        case TargetsColor::accent: return "Desktop Accent color";
        case TargetsColor::highlight: return "Desktop Inactive Selection color";
        case TargetsColor::voiceOver: return "VoiceOver";
        case TargetsColor::belmoPastelPink: return "Belmo Pastel Pink";
        case TargetsColor::tikosFavoriteBlue: return "Tiko's Favorite Blue";
        case TargetsColor::rsFlamboyantFuchsia: return "R's Flamboyant Fuchsia";
        case TargetsColor::custom: return "custom";
    }
    return {};
}

}  // namespace swisky
