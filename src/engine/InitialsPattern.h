#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/regex.h>

namespace swisky {

// The typed characters as the initials of consecutive words: for each character of the folded
// text (grapheme clusters, blanks included) "\b", the character as a literal, then "(\S* *)".
// So "hf" matches "hello friend" and "help files", not "hello big friend" nor "ohm far".
class InitialsPattern {
public:
    // Null when the pattern does not compile.
    static std::unique_ptr<InitialsPattern> make(std::string_view foldedText);

    // The regular expression text, for inspection.
    static icu::UnicodeString patternText(std::string_view foldedText);

    // Whether the pattern occurs anywhere in the (folded, UTF-8) subject. Not thread-safe: the
    // matcher is reused from call to call.
    bool matches(std::string_view foldedSubject);

private:
    InitialsPattern() = default;
    std::unique_ptr<icu::RegexPattern> pattern_;
    std::unique_ptr<icu::RegexMatcher> matcher_;
    // Every literal must occur in a subject the pattern matches: a cheap test before the regex.
    std::vector<std::string> literals_;
};

}  // namespace swisky
