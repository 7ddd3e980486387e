#include "engine/PointerActions.h"

#include <algorithm>
#include <cstddef>
#include <deque>

#include "platform/Accessibility.h"
#include "platform/Events.h"
#include "foundation/RunLoop.h"
#include "foundation/Tasks.h"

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

// The pointer actions asked while a press was out, in the order asked; main thread only.
struct PointerOrder {
    bool pressing = false;
    std::deque<std::function<void()>> waiting;
    // While a step runs: where what it asks goes, ahead of the steps that were already waiting.
    std::optional<std::size_t> nestedAt;
};

PointerOrder& pointerOrder() {
    static PointerOrder order;
    return order;
}

void runStep(const std::function<void()>& step) {
    auto& order = pointerOrder();
    const bool outermost = !order.nestedAt;
    if (outermost) order.nestedAt = 0;
    step();
    if (outermost) order.nestedAt.reset();
}

void runWaitingSteps() {
    auto& order = pointerOrder();
    while (!order.pressing && !order.waiting.empty()) {
        auto step = std::move(order.waiting.front());
        order.waiting.pop_front();
        runStep(step);
    }
}

void postClickNow(MouseButton button, CGPoint point) {
    postButtonEvent(mouseDownType(button), button, point, 1, std::nullopt);
    postButtonEvent(mouseUpType(button), button, point, 1, std::nullopt);
}

}  // namespace

CGPoint clickPoint(const AccessibilityElement& element) {
    CGPoint position = element.position();
    CGSize size = element.size();
    // A link less than twice the inset across (one cut down to its shown part) is clicked at its
    // centre on that axis, so that the click stays on it.
    if (element.role() == AccessibilityElementRole::link)
        return {position.x + std::min(kLinkInset, size.width * 0.5),
                position.y + size.height - std::min(kLinkInset, size.height * 0.5)};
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

void inPointerOrder(std::function<void()> step) {
    auto& order = pointerOrder();
    if (!order.pressing && (order.nestedAt || order.waiting.empty())) runStep(step);
    else if (order.nestedAt) order.waiting.insert(order.waiting.begin() + std::ptrdiff_t((*order.nestedAt)++), std::move(step));
    else order.waiting.push_back(std::move(step));
}

void postMouseMoved(CGPoint point) {
    inPointerOrder([point] {
        postMouseEvent(CGEventType::mouseMoved, point, CGMouseButton::left, [](const CGEventRef&) {});
    });
}

void postClick(MouseButton button, CGPoint point) {
    inPointerOrder([button, point] { postClickNow(button, point); });
}

void postDoubleClick(MouseButton button, CGPoint point) {
    inPointerOrder([button, point] {
        postMouseMoved(point);
        for (int clickState : {1, 2}) {
            postButtonEvent(mouseDownType(button), button, point, clickState, CGEventFlags{0});
            postButtonEvent(mouseUpType(button), button, point, clickState, CGEventFlags{0});
        }
    });
}

// One press out at a time: the actions asked meanwhile wait until it is done and its fallback
// click, if any, is posted.
void pressElementAtPoint(CGPoint point) {
    inPointerOrder([point] {
        pointerOrder().pressing = true;
        runTask(TaskPriority::high, [point](const TaskHandle&) {
            AXUIElementRef element;
            AXError error = AXUIElementCopyElementAtPosition(AXUIElementCreateSystemWide(), static_cast<float>(point.x),
                                                             static_cast<float>(point.y), element);
            const bool pressed = error == kAXErrorSuccess && element;
            if (pressed) AXUIElementPerformAction(element, "AXPress");
            RunLoop::main().runSoon([point, pressed] {
                pointerOrder().pressing = false;
                if (!pressed) postClickNow(MouseButton::left, point);
                runWaitingSteps();
            });
        });
    });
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
