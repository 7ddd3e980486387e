#include "display/DisplayAccessibilityReads.h"

#include <algorithm>

#include "platform/Accessibility.h"
#include "platform/Workspace.h"

namespace swisky::displayReads {

namespace {

// The value of a read that reported success; null otherwise.
Value successfulRead(const AXUIElementRef& element, std::string_view attribute) {
    Value value;
    if (AXUIElementCopyAttributeValue(element, attribute, value) != kAXErrorSuccess) return {};
    return value;
}

AXUIElementRef elementAttribute(const AXUIElementRef& element, std::string_view attribute) {
    return successfulRead(element, attribute).asElement();
}

}  // namespace

bool isAcceptedAXError(AXError code, std::initializer_list<AXError> accepted) {
    return std::find(accepted.begin(), accepted.end(), code) != accepted.end();
}

AXUIElementRef systemWideFocusedElement() {
    return elementAttribute(AXUIElementCreateSystemWide(), "AXFocusedUIElement");
}

std::optional<CGRect> selectedTextBounds(const AXUIElementRef& element) {
    Value range = successfulRead(element, "AXSelectedTextRange");
    if (!range.isRange()) return std::nullopt;
    Value bounds;
    if (AXUIElementCopyParameterizedAttributeValue(element, "AXBoundsForRange", range, bounds) != kAXErrorSuccess)
        return std::nullopt;
    return bounds.asRect();
}

std::optional<std::string> axRoleString(const AXUIElementRef& element) {
    return successfulRead(element, "AXRole").text();
}

AXUIElementRef axParent(const AXUIElementRef& element) { return elementAttribute(element, "AXParent"); }

std::optional<CGPoint> axPosition(const AXUIElementRef& element) {
    return successfulRead(element, "AXPosition").asPoint();
}

std::optional<CGSize> axSize(const AXUIElementRef& element) { return successfulRead(element, "AXSize").asSize(); }

bool axFullScreen(const AXUIElementRef& element) {
    Value fullScreen = successfulRead(element, "AXFullScreen");
    return fullScreen.isBool() && *fullScreen.asBool();
}

std::optional<pid_t> focusedApplicationProcessID() {
    Value application;
    AXError code = AXUIElementCopyAttributeValue(AXUIElementCreateSystemWide(), "AXFocusedApplication", application);
    if (!isAcceptedAXError(code, {kAXErrorSuccess, kAXErrorNoValue})) return std::nullopt;
    auto element = application.asElement();
    if (!element) return std::nullopt;
    pid_t pid = -1;
    AXUIElementGetPid(element, pid);
    if (pid == -1) return std::nullopt;
    return pid;
}

AXUIElementRef focusedApplicationWindow() {
    auto pid = focusedApplicationProcessID();
    if (!pid) return nullptr;
    return elementAttribute(AXUIElementCreateApplication(*pid), "AXFocusedWindow");
}

AXUIElementRef frontmostApplicationMainWindow() {
    auto frontmost = NSWorkspace::frontmostApplication();
    if (!frontmost) return nullptr;
    return elementAttribute(AXUIElementCreateApplication(frontmost->processIdentifier), "AXMainWindow");
}

}  // namespace swisky::displayReads
