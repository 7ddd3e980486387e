#include "platform/Accessibility.h"

#include "platform/Platform.h"

namespace swisky {

namespace {
AccessibilityBackend& backend() { return Platform::current().accessibility(); }
}  // namespace

bool AXIsProcessTrusted() { return backend().isProcessTrusted(); }

bool AXIsProcessTrustedWithOptions(bool prompt) {
    if (prompt) backend().promptForTrust();
    return backend().isProcessTrusted();
}

AXUIElementRef AXUIElementCreateSystemWide() { return backend().systemWideElement(); }
AXUIElementRef AXUIElementCreateApplication(pid_t pid) { return backend().applicationElement(pid); }

AXError AXUIElementCopyAttributeValue(const AXUIElementRef& element, std::string_view attribute, Value& value) {
    value = Value{};
    if (!element) return kAXErrorIllegalArgument;
    return backend().copyAttributeValue(element, attribute, value);
}

AXError AXUIElementCopyMultipleAttributeValues(const AXUIElementRef& element, const std::vector<std::string>& attributes,
                                               int /*options*/, Value& values) {
    values = Value{};
    if (!element) return kAXErrorIllegalArgument;
    ValueList slots;
    AXError error = backend().copyMultipleAttributeValues(element, attributes, slots);
    if (error == kAXErrorSuccess) values = Value(std::move(slots));
    return error;
}

AXError AXUIElementCopyParameterizedAttributeValue(const AXUIElementRef& element, std::string_view attribute,
                                                   const Value& parameter, Value& value) {
    value = Value{};
    if (!element) return kAXErrorIllegalArgument;
    return backend().copyParameterizedAttributeValue(element, attribute, parameter, value);
}

AXError AXUIElementSetAttributeValue(const AXUIElementRef& element, std::string_view attribute, const Value& value) {
    if (!element) return kAXErrorIllegalArgument;
    return backend().setAttributeValue(element, attribute, value);
}

AXError AXUIElementPerformAction(const AXUIElementRef& element, std::string_view action) {
    if (!element) return kAXErrorIllegalArgument;
    return backend().performAction(element, action);
}

AXError AXUIElementCopyElementAtPosition(const AXUIElementRef& element, float x, float y, AXUIElementRef& result) {
    result = nullptr;
    if (!element) return kAXErrorIllegalArgument;
    return backend().elementAtPosition(element, x, y, result);
}

AXError AXUIElementGetPid(const AXUIElementRef& element, pid_t& pid) {
    if (!element) return kAXErrorIllegalArgument;
    return backend().pidOf(element, pid);
}

AXError _AXUIElementGetWindow(const AXUIElementRef& element, CGWindowID& window) {
    if (!element) return kAXErrorIllegalArgument;
    return backend().windowOf(element, window);
}

bool AXValueGetValue(const Value& value, CGPoint& point) {
    point = value.asPoint().value_or(CGPoint{});
    return value.isPoint();
}

bool AXValueGetValue(const Value& value, CGSize& size) {
    size = value.asSize().value_or(CGSize{});
    return value.isSize();
}

bool AXValueGetValue(const Value& value, CGRect& rect) {
    rect = value.asRect().value_or(CGRect{});
    return value.isRect();
}

bool AXValueGetValue(const Value& value, CFRange& range) {
    range = value.asRange().value_or(CFRange{});
    return value.isRange();
}

}  // namespace swisky
