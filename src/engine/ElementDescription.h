#pragma once

#include <string>
#include <string_view>

#include "accessibility/AccessibilityElement.h"

namespace swisky {

// A readable listing of one element, as pasted by the descriptions copy: every field but the
// identifier, one per line, optional texts as Optional("...") or nil. Ends with a line feed.
std::string elementDescription(const AccessibilityElement& element);

// The shortest decimal text that reads back to the same number; whole numbers end in ".0".
std::string decimalText(double number);

// The text as a double-quoted literal with backslash escapes.
std::string quotedLiteral(std::string_view text);

// The enumeration case name of a role ("button", "menuBarItem", "someOtherShit").
std::string_view roleCaseName(AccessibilityElementRole role);

}  // namespace swisky
