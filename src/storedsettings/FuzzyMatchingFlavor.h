#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "foundation/Setting.h"

namespace swisky {

// Which matcher `search` uses.
enum class FuzzyMatchingFlavor {
    swiskyClassic,
    swiskyExtended,
};

template <>
struct EnumCases<FuzzyMatchingFlavor> {
    static constexpr std::array<std::pair<FuzzyMatchingFlavor, std::string_view>, 2> all() {
        return {{{FuzzyMatchingFlavor::swiskyClassic, "swiskyClassic"},
                 {FuzzyMatchingFlavor::swiskyExtended, "swiskyExtended"}}};
    }
};

constexpr std::string_view displayText(FuzzyMatchingFlavor flavor) {
    switch (flavor) {
        case FuzzyMatchingFlavor::swiskyClassic: return "Swisky Classic";
        case FuzzyMatchingFlavor::swiskyExtended: return "Swisky Extended";
    }
    return {};
}

}  // namespace swisky
