#pragma once

#include <string>

namespace swisky {

// Line-feed edits of a text. A carriage return + line feed pair counts as a line feed, and being one
// character it is removed whole.

// When the text ends with a line feed, removes that last character.
void removeTrailingNewline(std::string& text);
// When the text does not begin with a line feed, puts one at its start.
void ensureLeadingNewline(std::string& text);
// When the text does not end with a line feed, appends one.
void ensureTrailingNewline(std::string& text);

}  // namespace swisky
