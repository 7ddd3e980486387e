#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace swisky {

// Characters (grapheme clusters) of a UTF-8 text found by offsets counted in UTF-16 code units from
// the start, the way the text-editing engine addresses text.

// The text holds at least one character.
bool isNotEmpty(std::string_view text);

// The character holding the code unit at the offset; absent when the offset is negative or at or
// past the text's UTF-16 length.
std::optional<std::string> characterAtUTF16Offset(std::string_view text, std::int64_t offset);
// The character at the offset plus the UTF-16 length of the character at the offset.
std::optional<std::string> characterAfterUTF16Offset(std::string_view text, std::int64_t offset);
// The last character that ends at or before the offset; absent for offsets below 1 or past the end.
std::optional<std::string> characterBeforeUTF16Offset(std::string_view text, std::int64_t offset);

// UTF-16 lengths of the characters above, 0 when there is none.
std::int64_t utf16LengthOfCharacterAt(std::string_view text, std::int64_t offset);
std::int64_t utf16LengthOfCharacterAfter(std::string_view text, std::int64_t offset);
std::int64_t utf16LengthOfCharacterBefore(std::string_view text, std::int64_t offset);

// The text from start up to, not including, end; absent when an offset is negative or past the end,
// or end lies before start. An offset inside a surrogate pair leaves U+FFFD for the half it cuts.
std::optional<std::string> substringBetweenUTF16Offsets(std::string_view text, std::int64_t start, std::int64_t end);

}  // namespace swisky
