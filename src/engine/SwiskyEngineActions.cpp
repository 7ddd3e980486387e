#include "engine/SwiskyEngine.h"

#include "common/CopyToPasteboard.h"
#include "engine/ElementDescription.h"
#include "engine/PointerActions.h"

namespace swisky {

// Decided at the click: a press finishes later, perhaps after the engine was reset.
std::function<void()> SwiskyEngine::pointerReturn(const AccessibilityElement& clicked, CGPoint saved) const {
    if (!repositionMouseAfterClick_.get() || !returnsPointerAfterClick(clicked)) return [] {};
    return [saved] { postMouseMoved(saved); };
}

void SwiskyEngine::clickPrimaryTarget(MouseButton button) {
    if (!primaryTarget_) return;
    const AccessibilityElement element = primaryTarget_->element;
    CGPoint point = clickPoint(element);
    CGPoint saved = currentMouseLocation().value_or(point);
    postMouseMoved(point);
    if (prefersAccessibilityPress(element)) {
        pressElementAtPoint(point, pointerReturn(element, saved));
        return;
    }
    postClick(button, point);
    pointerReturn(element, saved)();
}

void SwiskyEngine::clickUnderMouse(MouseButton button) {
    FocusedMouse mouse = displayEngine_.focusedMouse();
    if (!displayEngine_.screenContainingPoint(CGPoint{mouse.minX, mouse.maxY})) return;
    auto first = displayEngine_.firstScreen();
    if (!first) return;  // the screen look-up may answer from its cache after the screens went
    CGPoint point{mouse.minX, first->height - mouse.maxY};
    auto element = elementUnderMouse();
    if (element && prefersAccessibilityPress(*element))
        pressElementAtPoint(point);
    else
        postClick(button, point);
}

void SwiskyEngine::doubleClickPrimaryTarget(MouseButton button) {
    if (!primaryTarget_) return;
    const AccessibilityElement element = primaryTarget_->element;
    CGPoint point = clickPoint(element);
    CGPoint saved = currentMouseLocation().value_or(point);
    postDoubleClick(button, point);
    pointerReturn(element, saved)();
}

void SwiskyEngine::hoverPrimaryTarget() {
    if (primaryTarget_) postMouseMoved(clickPoint(primaryTarget_->element));
}

void SwiskyEngine::copyTargetsDescriptions() {
    std::string text;
    for (const auto& target : targets_) text += elementDescription(target.element);
    copyToPasteboard(text);
}

std::optional<AccessibilityElement> SwiskyEngine::elementUnderMouse() const {
    // One pointer read for the whole set: each read is a round trip to the window server, and this
    // runs on every pointer move while the inspector is on.
    auto pointer = currentMouseLocation();
    if (!pointer) return std::nullopt;
    std::optional<AccessibilityElement> smallest;
    double smallestArea = 0;
    for (const auto& element : allElements_) {
        if (!isPointInside(element, *pointer)) continue;
        double area = element.size().width * element.size().height;
        if (!smallest || area < smallestArea) {
            smallest = element;
            smallestArea = area;
        }
    }
    return smallest;
}

}  // namespace swisky
