#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "accessibility/AccessibilityElement.h"
#include "engine/InitialsPattern.h"

namespace swisky {

// One typed text prepared for matching many elements: its folded words and, on first need, its
// initials pattern, matched against the texts each element folded when it was made. The results
// are those of folding and compiling afresh for every element; only the work is shared. Not
// thread-safe (the pattern reuses its buffers).
class SearchQuery {
public:
    explicit SearchQuery(std::string_view text);

    // Every blank-separated word of the text occurs in the element's textsWithRole (folded).
    bool matchesClassic(const AccessibilityElement& element);
    // Classic, else the text as the initials of consecutive words of the element's texts.
    bool matchesExtended(const AccessibilityElement& element);

private:
    InitialsPattern* initials();

    std::string text_;
    std::vector<std::string> foldedWords_;
    std::unique_ptr<InitialsPattern> initials_;
    bool initialsMade_ = false;
};

}  // namespace swisky
