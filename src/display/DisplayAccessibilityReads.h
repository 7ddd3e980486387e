#pragma once

#include <functional>
#include <optional>
#include <string>

#include "display/FocusedInput.h"
#include "display/FocusedWindow.h"
#include "platform/AccessibilityBackend.h"
#include "foundation/Geometry.h"
#include "foundation/Value.h"

namespace swisky::displayReads {

// The accessibility reads behind the display engine. A failed read, a missing value or a value of
// another kind is absent.

// "AXFocusedUIElement" of the system-wide element.
AXUIElementRef systemWideFocusedElement();
// The bounds of the element's selected text (top-left origin).
std::optional<CGRect> selectedTextBounds(const AXUIElementRef& element);
std::optional<std::string> axRoleString(const AXUIElementRef& element);
AXUIElementRef axParent(const AXUIElementRef& element);
std::optional<CGPoint> axPosition(const AXUIElementRef& element);
std::optional<CGSize> axSize(const AXUIElementRef& element);
// False when unreadable or not a Boolean.
bool axFullScreen(const AXUIElementRef& element);

// The focused text input: the focused element, or the parent of a focused text area; flipped with
// the first screen's height. Safe off the main thread.
std::optional<FocusedInput> focusedInputRead(double firstScreenHeight);

// A window's record: its position and size flipped with the first screen's height, its full-screen
// state and its window-server number as `number` reads it (0 when unreadable), asked once the
// frame is known. Safe off the main thread when `number` is.
std::optional<FocusedWindow> windowRecordRead(const AXUIElementRef& window, double firstScreenHeight,
                                              const std::function<std::optional<CGWindowID>()>& number);

// The focused window of the focused application (as AXEngine2::focusedApplicationPID finds it).
AXUIElementRef focusedApplicationWindow();
AXUIElementRef frontmostApplicationMainWindow();

}  // namespace swisky::displayReads
