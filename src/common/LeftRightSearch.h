#pragma once

#include <string>

namespace swisky {

// A find-a-character motion on the current line and the character it looks for.
struct LeftRightSearch {
    // Named after their keys: F and T search leftwards, f and t rightwards; t and T stop before it.
    enum class LeftRightSearchMotion { F, f, T, t };

    LeftRightSearchMotion motion;
    std::string character;  // one grapheme cluster, UTF-8

    bool operator==(const LeftRightSearch&) const = default;
};

}  // namespace swisky
