#pragma once

#include <optional>
#include <string>

#include "accessibility/AccessibilityElement.h"

namespace swisky {

// What Command-C copies of an element: for buttons, checkboxes, links and radio buttons their
// title, label or value; for the rest their value, label or title. The first present, non-empty
// text wins; failing that the last candidate as it is (absent, or empty).
std::optional<std::string> textOfElement(const AccessibilityElement& element);

// What the metadata copy takes: a checkbox's or radio button's value, a link's address, else the
// value, title or label by the same rule as textOfElement.
std::optional<std::string> metadataOfElement(const AccessibilityElement& element);

// Write the chosen text to the general pasteboard; an absent text leaves the pasteboard as it was.
void copyTextOfElement(const AccessibilityElement& element);
void copyMetadataOfElement(const AccessibilityElement& element);

}  // namespace swisky
