#pragma once

#include <string_view>

namespace swisky {

// Classes of one character (a grapheme cluster, UTF-8), decided by its first Unicode scalar.
// The empty text belongs to no class.

// Alphabetic, numeric, or "_".
bool isWordCharacter(std::string_view character);
// Punctuation (Pc Pd Ps Pe Pi Pf Po) other than "_".
bool isPunctuationCharacter(std::string_view character);
// White space that does not end a line: not LF, VT, FF, CR, NEL, LS or PS.
bool isInlineWhitespace(std::string_view character);
// Alphabetic, numeric, punctuation or symbol.
bool isNonBlankCharacter(std::string_view character);

}  // namespace swisky
