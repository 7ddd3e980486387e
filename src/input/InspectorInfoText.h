#pragma once

#include <string>

#include "accessibility/AccessibilityElement.h"

namespace swisky {

// Characters of an element's value the inspector lists before cutting it short with "...".
inline constexpr std::size_t kInspectorValueCharacters = 128;

// What the inspector lists about an element, one "• text\n" line per present, non-empty entry:
// label, title, help (unless it repeats the label or the title), value description, placeholder,
// role description, subrole, and the value cut to its first 128 characters.
std::string inspectorInfoText(const AccessibilityElement& element);

// The first `count` characters (grapheme clusters) of the text, followed by "..." when there are more.
std::string firstCharactersWithEllipsis(const std::string& text, std::size_t count);

}  // namespace swisky
