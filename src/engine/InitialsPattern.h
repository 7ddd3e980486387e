#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <unicode/unistr.h>

namespace swisky {

// The typed characters as the initials of consecutive words: for each character of the folded
// text (grapheme clusters, blanks included) "\b", the character as a literal, then "(\S* *)".
// So "hf" matches "hello friend" and "help files", not "hello big friend" nor "ohm far".
//
// Matched by one forward scan instead of the regular expression, whose backtracking grows
// combinatorially on texts of many short words. The scan carries the set of characters that may
// start at the current place as a bit set, so each character of the subject costs the same
// whatever the typed length: a keystroke's search is linear in the gathered texts. "\b", "\S" and
// the literals keep the regular expression's meanings exactly.
class InitialsPattern {
public:
    // Initials of more words than this are not something a person types; a longer text (pasted, or
    // sent with a URL) is matched by its words alone, so that the bit set stays a few machine words.
    static constexpr std::size_t kMaxCharacters = 256;

    // Never null; a text without characters, or with more than kMaxCharacters, matches nothing.
    static std::unique_ptr<InitialsPattern> make(std::string_view foldedText);

    // The regular expression text with the same matches, for inspection and comparison.
    static icu::UnicodeString patternText(std::string_view foldedText);

    // Whether the pattern occurs anywhere in the (folded, UTF-8) subject. Not thread-safe: the
    // scan's buffer is reused from call to call.
    bool matches(std::string_view foldedSubject);

private:
    static constexpr std::size_t kWords = kMaxCharacters / 64;
    // A set of places in the typed text, one bit each.
    using PlaceBits = std::array<std::uint64_t, kWords>;

    InitialsPattern() = default;
    bool occurInOrder(std::string_view subject) const;
    const std::vector<std::uint16_t>& literalsStartingWith(UChar32 c) const;
    // The scan with sets of W machine words, the fewest that hold every typed character.
    template <std::size_t W>
    bool scan(std::string_view subject);

    // The characters in typed order, as UTF-8.
    std::vector<std::string> pieces_;
    // Each distinct character once, with the places it holds in the typed text.
    struct Literal {
        std::string text;
        PlaceBits places{};
    };
    std::vector<Literal> literals_;
    // The literals by their first code point, ASCII in a table.
    std::array<std::vector<std::uint16_t>, 128> asciiLiterals_;
    std::unordered_map<UChar32, std::vector<std::uint16_t>> otherLiterals_;
    // Characters that may start once the scan reaches an offset past the next character (after a
    // typed character of more than one code point); reused.
    std::vector<std::pair<std::size_t, PlaceBits>> scheduled_;
};

}  // namespace swisky
