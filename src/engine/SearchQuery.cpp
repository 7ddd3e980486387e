#include "engine/SearchQuery.h"

#include "engine/FoldedText.h"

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

void appendFoldedField(const std::optional<std::string>& field, std::string& out) {
    if (field) appendFoldedText(*field, out);
}

}  // namespace

SearchQuery::SearchQuery(std::string_view text) : text_(text), foldedWords_(foldedWordsOf(text)) {}

// Folding field by field gives the folded joined text: blanks stop every context the folding
// looks at (composition, final sigma), and the words never span a blank.
void SearchQuery::foldTextsOf(const AccessibilityElement& element) {
    folded_.clear();
    appendFoldedText(element.roleDescription(), folded_);
    folded_ += ' ';
    appendFoldedField(element.subrole(), folded_);
    folded_ += ' ';
    textsStart_ = folded_.size();
    const std::optional<std::string>* texts[] = {&element.label(), &element.title(),
                                                 &element.help(),  &element.value(),
                                                 &element.valueDescription(), &element.placeholder()};
    bool first = true;
    for (auto field : texts) {
        if (!first) folded_ += ' ';
        first = false;
        appendFoldedField(*field, folded_);
    }
}

bool SearchQuery::matchesClassic(const AccessibilityElement& element) {
    if (foldedWords_.empty()) return true;
    foldTextsOf(element);
    // A word that folds to nothing (a lone combining mark) is found nowhere, as an empty word.
    for (const auto& word : foldedWords_)
        if (word.empty() || foldedTextsWithRole().find(word) == std::string_view::npos) return false;
    return true;
}

bool SearchQuery::matchesExtended(const AccessibilityElement& element) {
    if (matchesClassic(element)) return true;  // also folded the element's texts
    auto pattern = initials();
    return pattern && pattern->matches(foldedTexts());
}

InitialsPattern* SearchQuery::initials() {
    if (!initialsMade_) {
        initials_ = InitialsPattern::make(foldedText(text_));
        initialsMade_ = true;
    }
    return initials_.get();
}

}  // namespace swisky
