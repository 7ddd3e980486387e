#include "engine/SwiskyEngine.h"

#include "engine/CopyToPasteboard.h"
#include "engine/ElementDescription.h"
#include "engine/PointerActions.h"

namespace swisky {

// The pointer is read at the click's turn: a press asked before may still be waiting to move it.
std::shared_ptr<CGPoint> SwiskyEngine::savePointer(CGPoint clickPoint) {
    auto saved = std::make_shared<CGPoint>(clickPoint);
    inPointerOrder([saved] { *saved = currentMouseLocation().value_or(*saved); });
    return saved;
}

// Decided at the click, done in its turn.
void SwiskyEngine::returnPointer(const AccessibilityElement& clicked, const std::shared_ptr<CGPoint>& saved) const {
    if (!repositionMouseAfterClick_.get() || !returnsPointerAfterClick(clicked)) return;
    inPointerOrder([saved] { postMouseMoved(*saved); });
}

void SwiskyEngine::clickPrimaryTarget(MouseButton button) {
    if (!primaryTarget_) return;
    const AccessibilityElement element = primaryTarget_->element;
    CGPoint point = clickPoint(element);
    auto saved = savePointer(point);
    postMouseMoved(point);
    if (prefersAccessibilityPress(element))
        pressElementAtPoint(point);
    else
        postClick(button, point);
    returnPointer(element, saved);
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
    auto saved = savePointer(point);
    postDoubleClick(button, point);
    returnPointer(element, saved);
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
