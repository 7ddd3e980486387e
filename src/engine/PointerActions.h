#pragma once

#include <functional>
#include <optional>

#include "accessibility/AccessibilityElement.h"
#include "engine/MouseButton.h"
#include "foundation/Geometry.h"
#include "platform/Workspace.h"

namespace swisky {

// Where a Target is clicked, top-left origin: the centre, except for links, which are clicked
// 9 points in from their bottom-left corner (a wrapped link's centre may fall between its lines), or
// less where the link is smaller, so that the point always lies on the element.
CGPoint clickPoint(const AccessibilityElement& element);

// The pointer in top-left coordinates; absent without screens.
std::optional<CGPoint> currentMouseLocation();

// Whether the pointer lies in the element's frame, flipped with the given screen's height.
bool isMouseInside(const AccessibilityElement& element, const NSScreen& screen);
// Whether a top-left point lies in the element's frame (by NSMouseInRect, unflipped).
bool isPointInside(const AccessibilityElement& element, CGPoint point);

// Every pointer action below happens in the order asked for: while an accessibility press waits
// on the application, the moves and clicks asked after it wait behind it. All of them are asked on
// the main thread and post their events there.

// Runs `step` on the main thread in that order: at once when nothing waits, else after what does.
void inPointerOrder(std::function<void()> step);

// A pointer move to the point, nothing else set.
void postMouseMoved(CGPoint point);

// A single click: down then up, click state 1, flags untouched.
void postClick(MouseButton button, CGPoint point);

// A pointer move, then two down/up pairs with click states 1 and 2 and cleared flags, so that the
// modifiers held for the key that asked for it do not reach the click.
void postDoubleClick(MouseButton button, CGPoint point);

// The accessibility press of the element at the point; a left click when none is found there. The
// look-up and the press run off the main thread: they wait on the application, which may be slow or
// hung. The fallback click follows on the main thread once the press is done.
void pressElementAtPoint(CGPoint point);

// Radio buttons are pressed rather than clicked, except those that stand for tabs.
bool prefersAccessibilityPress(const AccessibilityElement& element);

// Whether the pointer goes back after a click of the element when the setting asks for it: not
// after a menu-bar item with an empty subrole, whose menu would close again.
bool returnsPointerAfterClick(const AccessibilityElement& element);

}  // namespace swisky
