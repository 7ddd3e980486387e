#pragma once

#include <optional>
#include <string_view>

#include "foundation/Value.h"

namespace swisky {

// Reads of one attribute that count only a successful answer: any error, "no value" included,
// gives nothing. Readers that must take a "no value" answer read the attribute themselves.

// The value read; the null value on any error.
Value attributeValue(const AXUIElementRef& element, std::string_view attribute);
// The element read; null on any error or another kind of value.
AXUIElementRef elementAttribute(const AXUIElementRef& element, std::string_view attribute);
// The list read; absent on any error or another kind of value.
std::optional<ValueList> listAttribute(const AXUIElementRef& element, std::string_view attribute);

}  // namespace swisky
