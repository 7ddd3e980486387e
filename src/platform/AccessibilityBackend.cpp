#include "platform/AccessibilityBackend.h"

namespace swisky {

AXError AccessibilityBackend::copyMultipleAttributeValues(const AXUIElementRef& element,
                                                          const std::vector<std::string>& attributes,
                                                          ValueList& values) {
    if (!element) return kAXErrorIllegalArgument;
    values.clear();
    values.reserve(attributes.size());
    for (const auto& attribute : attributes) {
        Value value;
        AXError error = copyAttributeValue(element, attribute, value);
        if (error == kAXErrorInvalidUIElement) return error;
        if (error != kAXErrorSuccess) value = AXErrorPlaceholder{error};
        else if (value.isNull()) value = AXErrorPlaceholder{kAXErrorNoValue};
        values.push_back(std::move(value));
    }
    return kAXErrorSuccess;
}

}  // namespace swisky
