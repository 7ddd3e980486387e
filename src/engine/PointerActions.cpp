#include "engine/PointerActions.h"

#include "platform/Accessibility.h"
#include "platform/Events.h"

namespace swisky {

namespace {

constexpr double kLinkInset = 9;

// Makes a mouse event and posts it at the HID tap; `configure` sets fields before posting.
template <class Configure>
void postMouseEvent(CGEventType type, CGPoint point, CGMouseButton button, Configure configure) {
    CGEventRef event = CGEventCreateMouseEvent(nullptr, type, point, button);
    if (!event) return;
    configure(event);
    CGEventPost(CGEventTapLocation::hid, event);
}

void postButtonEvent(CGEventType type, MouseButton button, CGPoint point, int clickState,
                     std::optional<CGEventFlags> flags) {
    postMouseEvent(type, point, cgMouseButton(button), [&](const CGEventRef& event) {
        CGEventSetIntegerValueField(event, CGEventField::mouseEventClickState, clickState);
        if (flags) CGEventSetFlags(event, *flags);
    });
}

}  // namespace

CGPoint clickPoint(const AccessibilityElement& element) {
    CGPoint position = element.position();
    CGSize size = element.size();
    if (element.role() == AccessibilityElementRole::link)
        return {position.x + kLinkInset, position.y + size.height - kLinkInset};
    return {position.x + size.width * 0.5, position.y + size.height * 0.5};
}

std::optional<CGPoint> currentMouseLocation() {
    auto screens = NSScreen::screens();
    if (screens.empty()) return std::nullopt;
    CGPoint location = NSEventMouseLocation();
    return CGPoint{location.x, screens.front().frame.height() - location.y};
}

bool isMouseInside(const AccessibilityElement& element, const NSScreen& screen) {
    CGPoint location = NSEventMouseLocation();
    return isPointInside(element, CGPoint{location.x, screen.frame.height() - location.y});
}

bool isPointInside(const AccessibilityElement& element, CGPoint point) {
    return NSMouseInRect(point, CGRect{element.position(), element.size()}, false);
}

void postMouseMoved(CGPoint point) {
    postMouseEvent(CGEventType::mouseMoved, point, CGMouseButton::left, [](const CGEventRef&) {});
}

void postClick(MouseButton button, CGPoint point) {
    postButtonEvent(mouseDownType(button), button, point, 1, std::nullopt);
    postButtonEvent(mouseUpType(button), button, point, 1, std::nullopt);
}

void postDoubleClick(MouseButton button, CGPoint point) {
    postMouseMoved(point);
    for (int clickState : {1, 2}) {
        postButtonEvent(mouseDownType(button), button, point, clickState, CGEventFlags{0});
        postButtonEvent(mouseUpType(button), button, point, clickState, CGEventFlags{0});
    }
}

void pressElementAtPoint(CGPoint point) {
    AXUIElementRef element;
    AXError error = AXUIElementCopyElementAtPosition(AXUIElementCreateSystemWide(), static_cast<float>(point.x),
                                                     static_cast<float>(point.y), element);
    if (error == kAXErrorSuccess && element) {
        AXUIElementPerformAction(element, "AXPress");
        return;
    }
    postClick(MouseButton::left, point);
}

bool prefersAccessibilityPress(const AccessibilityElement& element) {
    return element.role() == AccessibilityElementRole::radioButton && element.subrole() != "AXTabButton";
}

bool returnsPointerAfterClick(const AccessibilityElement& element) {
    bool menuBarItemWithEmptySubrole = element.role() == AccessibilityElementRole::menuBarItem &&
                                       element.subrole().has_value() && element.subrole()->empty();
    return !menuBarItemWithEmptySubrole;
}

}  // namespace swisky
