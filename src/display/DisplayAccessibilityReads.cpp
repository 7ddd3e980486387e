#include "display/DisplayAccessibilityReads.h"

#include "accessibility/AXEngine2.h"
#include "accessibility/AttributeReads.h"
#include "platform/Accessibility.h"
#include "platform/Workspace.h"

namespace swisky::displayReads {

AXUIElementRef systemWideFocusedElement() {
    return elementAttribute(AXUIElementCreateSystemWide(), "AXFocusedUIElement");
}

std::optional<CGRect> selectedTextBounds(const AXUIElementRef& element) {
    Value range = attributeValue(element, "AXSelectedTextRange");
    if (!range.isRange()) return std::nullopt;
    Value bounds;
    if (AXUIElementCopyParameterizedAttributeValue(element, "AXBoundsForRange", range, bounds) != kAXErrorSuccess)
        return std::nullopt;
    return bounds.asRect();
}

std::optional<std::string> axRoleString(const AXUIElementRef& element) {
    return attributeValue(element, "AXRole").text();
}

AXUIElementRef axParent(const AXUIElementRef& element) { return elementAttribute(element, "AXParent"); }

std::optional<CGPoint> axPosition(const AXUIElementRef& element) {
    return attributeValue(element, "AXPosition").asPoint();
}

std::optional<CGSize> axSize(const AXUIElementRef& element) { return attributeValue(element, "AXSize").asSize(); }

bool axFullScreen(const AXUIElementRef& element) {
    Value fullScreen = attributeValue(element, "AXFullScreen");
    return fullScreen.isBool() && *fullScreen.asBool();
}

std::optional<FocusedInput> focusedInputRead(double firstScreenHeight) {
    auto element = systemWideFocusedElement();
    if (!element) return std::nullopt;
    if (axRoleString(element) == "AXTextArea") element = axParent(element);
    if (!element) return std::nullopt;
    auto position = axPosition(element);
    if (!position) return std::nullopt;
    return FocusedInput{position->x, firstScreenHeight - position->y};
}

std::optional<FocusedWindow> windowRecordRead(const AXUIElementRef& window, double firstScreenHeight,
                                              const std::function<std::optional<CGWindowID>()>& number) {
    if (!window) return std::nullopt;
    auto position = axPosition(window);
    auto size = axSize(window);
    if (!position || !size) return std::nullopt;
    const std::int64_t windowNumber = number().value_or(0);
    return FocusedWindow(windowNumber, axFullScreen(window), position->x, firstScreenHeight - position->y, size->width,
                         size->height);
}

AXUIElementRef focusedApplicationWindow() {
    auto pid = AXEngine2{}.focusedApplicationPID();
    if (!pid) return nullptr;
    return elementAttribute(AXUIElementCreateApplication(*pid), "AXFocusedWindow");
}

AXUIElementRef frontmostApplicationMainWindow() {
    auto frontmost = NSWorkspace::frontmostApplication();
    if (!frontmost) return nullptr;
    return elementAttribute(AXUIElementCreateApplication(frontmost->processIdentifier), "AXMainWindow");
}

}  // namespace swisky::displayReads
