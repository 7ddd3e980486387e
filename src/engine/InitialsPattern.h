#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/unistr.h>

namespace swisky {

// The typed characters as the initials of consecutive words: for each character of the folded
// text (grapheme clusters, blanks included) "\b", the character as a literal, then "(\S* *)".
// So "hf" matches "hello friend" and "help files", not "hello big friend" nor "ohm far".
//
// Matched by one forward scan instead of the regular expression, whose backtracking grows
// combinatorially on texts of many short words: time is bounded by characters x subject length.
// "\b", "\S" and the literals keep the regular expression's meanings exactly.
class InitialsPattern {
public:
    // Never null; a text without characters matches nothing.
    static std::unique_ptr<InitialsPattern> make(std::string_view foldedText);

    // The regular expression text with the same matches, for inspection and comparison.
    static icu::UnicodeString patternText(std::string_view foldedText);

    // Whether the pattern occurs anywhere in the (folded, UTF-8) subject. Not thread-safe: the
    // scan's buffers are reused from call to call.
    bool matches(std::string_view foldedSubject);

private:
    InitialsPattern() = default;
    bool occurInOrder(std::string_view subject) const;

    // The characters in typed order, as UTF-8.
    std::vector<std::string> pieces_;
    struct Reach {
        std::vector<std::size_t> starts;
        std::size_t head = 0;
        std::size_t latest = std::string_view::npos;
        void clear();
        void add(std::size_t from);
        bool covers(std::size_t offset, std::size_t reachableFrom);
    };
    // For each piece, the subject offsets it may start from; reused from call to call.
    std::vector<Reach> reach_;
};

}  // namespace swisky
