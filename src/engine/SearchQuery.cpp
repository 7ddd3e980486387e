#include "engine/SearchQuery.h"

#include <cstring>

#include "common/FoldedText.h"

namespace swisky {

namespace {

// Words are separated by U+0020 only: tabs and other spaces belong to the word.
std::vector<std::string> foldedWordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) words.push_back(foldedText(text.substr(start, end - start)));
        start = end + 1;
    }
    return words;
}

// In a long text, memmem: it skips past impossible positions, where string_view::find compares at
// every occurrence of the word's first byte (thousands of times in a text of one-letter words). In
// a short one find, which memmem's set-up costs more than.
bool contains(std::string_view text, std::string_view word) {
    constexpr std::size_t kLongText = 256;
    if (text.size() < kLongText) return text.find(word) != std::string_view::npos;
    return memmem(text.data(), text.size(), word.data(), word.size()) != nullptr;
}

}  // namespace

SearchQuery::SearchQuery(std::string_view text) : text_(text), foldedWords_(foldedWordsOf(text)) {}

bool SearchQuery::matchesClassic(const AccessibilityElement& element) {
    if (foldedWords_.empty()) return true;
    // A word that folds to nothing (a lone combining mark) is found nowhere, as an empty word.
    for (const auto& word : foldedWords_)
        if (word.empty() || !contains(element.foldedTextsWithRole(), word)) return false;
    return true;
}

bool SearchQuery::matchesExtended(const AccessibilityElement& element) {
    if (matchesClassic(element)) return true;
    auto pattern = initials();
    return pattern && pattern->matches(element.foldedTexts());
}

InitialsPattern* SearchQuery::initials() {
    if (!initialsMade_) {
        initials_ = InitialsPattern::make(foldedText(text_));
        initialsMade_ = true;
    }
    return initials_.get();
}

}  // namespace swisky
