#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "accessibility/AccessibilityElement.h"
#include "engine/InitialsPattern.h"

namespace swisky {

// One typed text prepared for matching many elements: its folded words and, on first need, its
// initials pattern. The results are those of folding and compiling afresh for every element; only
// the work is shared. Not thread-safe (it reuses its buffers).
class SearchQuery {
public:
    explicit SearchQuery(std::string_view text);

    // Every blank-separated word of the text occurs in the element's textsWithRole (folded).
    bool matchesClassic(const AccessibilityElement& element);
    // Classic, else the text as the initials of consecutive words of the element's texts.
    bool matchesExtended(const AccessibilityElement& element);

private:
    void foldTextsOf(const AccessibilityElement& element);
    std::string_view foldedTextsWithRole() const { return folded_; }
    std::string_view foldedTexts() const { return std::string_view(folded_).substr(textsStart_); }
    InitialsPattern* initials();

    std::string text_;
    std::vector<std::string> foldedWords_;
    std::unique_ptr<InitialsPattern> initials_;
    bool initialsMade_ = false;
    // The folded textsWithRole of the element last looked at; texts is its tail from textsStart_.
    std::string folded_;
    std::size_t textsStart_ = 0;
};

}  // namespace swisky
