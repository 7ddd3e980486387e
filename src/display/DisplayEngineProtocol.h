#pragma once

#include <optional>
#include <vector>

#include "accessibility/AccessibilityElement.h"
#include "display/FocusedCaret.h"
#include "display/FocusedInput.h"
#include "display/FocusedMouse.h"
#include "display/FocusedWindow.h"
#include "display/Screen.h"
#include "platform/AccessibilityBackend.h"
#include "foundation/Geometry.h"
#include "foundation/Value.h"

namespace swisky {

// Where things are on the desktop: the pointer, the focused input and caret, the focused and main
// windows and the screens, in bottom-left-origin coordinates. Accessibility geometry is flipped
// with the first screen's height; without a first screen those answers are absent.
//
// The pointer, the focused input, both windows and the two screen look-ups are cached by the
// conformer until forgetFocusedObjects. An absent answer is not cached, and a cached screen is
// answered whatever point or window is asked next. Everything else is computed on every call.
//
// The shared implementations below reach the caches, the screens and windowNumber only through
// the virtual members, so a conformer that overrides those changes them all.
class DisplayEngineProtocol {
public:
    virtual ~DisplayEngineProtocol() = default;

    virtual std::optional<FocusedMouse> cachedFocusedMouse() const = 0;
    virtual void setCachedFocusedMouse(std::optional<FocusedMouse> value) = 0;
    virtual std::optional<FocusedInput> cachedFocusedInput() const = 0;
    virtual void setCachedFocusedInput(std::optional<FocusedInput> value) = 0;
    // The focused application's focused window.
    virtual std::optional<FocusedWindow> cachedFocusedWindow() const = 0;
    virtual void setCachedFocusedWindow(std::optional<FocusedWindow> value) = 0;
    // The frontmost application's main window.
    virtual std::optional<FocusedWindow> cachedMainWindow() const = 0;
    virtual void setCachedMainWindow(std::optional<FocusedWindow> value) = 0;
    virtual std::optional<Screen> cachedScreenContainingPoint() const = 0;
    virtual void setCachedScreenContainingPoint(std::optional<Screen> value) = 0;
    virtual std::optional<Screen> cachedScreenOfWindow() const = 0;
    virtual void setCachedScreenOfWindow(std::optional<Screen> value) = 0;

    virtual std::vector<Screen> screens() const;
    virtual std::optional<Screen> firstScreen() const;
    virtual std::optional<Screen> mainScreen() const;
    virtual bool screensHaveSeparateSpaces() const;

    virtual FocusedMouse focusedMouse();
    virtual std::optional<FocusedCaret> focusedCaret() const;
    // The top-left corner of the focused element; a text area stands for its parent (the scroll
    // area that draws it).
    virtual std::optional<FocusedInput> focusedInput();
    virtual std::optional<FocusedWindow> focusedWindow();
    virtual std::optional<FocusedWindow> mainWindow();
    virtual std::optional<CGWindowID> windowNumber(const AXUIElementRef& window) const = 0;

    // With one screen (or none) the first screen, wherever the point is.
    virtual std::optional<Screen> screenContainingPoint(CGPoint point);
    // The screen a window belongs to, judged by its corners.
    virtual std::optional<Screen> screenOfWindow(const std::optional<FocusedWindow>& window);

    virtual void forgetFocusedObjects();

    // The element's bottom-left corner in the coordinates of a window whose frame origin is
    // `canvasOrigin`; absent without a first screen.
    std::optional<CGPoint> targetOrigin(const AccessibilityElement& element, CGPoint canvasOrigin) const;

private:
    std::optional<FocusedWindow> windowRecord(const AXUIElementRef& window) const;
    std::optional<Screen> screenByCorners(const FocusedWindow& window) const;
};

}  // namespace swisky
