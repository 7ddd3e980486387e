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
        values.push_back(slotOf(error, std::move(value)));
    }
    return kAXErrorSuccess;
}

Value AccessibilityBackend::slotOf(AXError error, Value value) {
    if (error != kAXErrorSuccess) return AXErrorPlaceholder{error};
    if (value.isNull()) return AXErrorPlaceholder{kAXErrorNoValue};
    return value;
}

AXError AccessibilityBackend::readSlot(const Value& slot, Value& value) {
    if (auto error = slot.asError()) {
        value = Value();
        return *error;
    }
    value = slot;
    return kAXErrorSuccess;
}

}  // namespace swisky
