#include "accessibility/AttributeReads.h"

#include "platform/Accessibility.h"

namespace swisky {

Value attributeValue(const AXUIElementRef& element, std::string_view attribute) {
    Value value;
    if (AXUIElementCopyAttributeValue(element, attribute, value) != kAXErrorSuccess) return {};
    return value;
}

AXUIElementRef elementAttribute(const AXUIElementRef& element, std::string_view attribute) {
    return attributeValue(element, attribute).asElement();
}

std::optional<ValueList> listAttribute(const AXUIElementRef& element, std::string_view attribute) {
    Value value = attributeValue(element, attribute);
    if (auto list = value.asList()) return *list;
    return std::nullopt;
}

}  // namespace swisky
