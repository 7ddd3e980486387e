#include "engine/PointerActions.h"

#include <deque>
#include <mutex>

#include "platform/Accessibility.h"
#include "platform/Events.h"
#include "platform/RunLoop.h"
#include "platform/Tasks.h"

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

// Runs work on the pool one item at a time, in the order it was queued.
void runInOrder(std::function<void()> work) {
    static std::mutex mutex;
    static std::deque<std::function<void()>> queue;
    static bool draining = false;
    {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(work));
        if (draining) return;
        draining = true;
    }
    runTask(TaskPriority::high, [](const TaskHandle&) {
        for (;;) {
            std::function<void()> next;
            {
                std::lock_guard lock(mutex);
                if (queue.empty()) {
                    draining = false;
                    return;
                }
                next = std::move(queue.front());
                queue.pop_front();
            }
            next();
        }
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

void pressElementAtPoint(CGPoint point, std::function<void()> then) {
    runInOrder([point, then = std::move(then)]() mutable {
        AXUIElementRef element;
        AXError error = AXUIElementCopyElementAtPosition(AXUIElementCreateSystemWide(), static_cast<float>(point.x),
                                                         static_cast<float>(point.y), element);
        const bool pressed = error == kAXErrorSuccess && element;
        if (pressed) AXUIElementPerformAction(element, "AXPress");
        RunLoop::main().runSoon([point, pressed, then = std::move(then)] {
            if (!pressed) postClick(MouseButton::left, point);
            if (then) then();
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
