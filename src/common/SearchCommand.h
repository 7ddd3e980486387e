#pragma once

#include <string>

namespace swisky {

// A text search typed after "?" (backwards) or "/" (forwards).
struct SearchCommand {
    enum class SearchCommandMotion { interrogationMark, slash };

    SearchCommandMotion motion;
    std::string searchString;

    bool operator==(const SearchCommand&) const = default;
};

}  // namespace swisky
