#pragma once

#include <optional>

#include "display/DisplayEngineProtocol.h"

namespace swisky {

// The desktop's display engine. It has no state of its own: the caches are shared by every
// DisplayEngine, so whoever holds one sees what the others cached. Main thread only.
class DisplayEngine final : public DisplayEngineProtocol {
public:
    std::optional<FocusedMouse> cachedFocusedMouse() const override { return focusedMouseCache; }
    void setCachedFocusedMouse(std::optional<FocusedMouse> value) override { focusedMouseCache = value; }
    std::optional<FocusedInput> cachedFocusedInput() const override { return focusedInputCache; }
    void setCachedFocusedInput(std::optional<FocusedInput> value) override { focusedInputCache = value; }
    std::optional<FocusedWindow> cachedFocusedWindow() const override { return focusedWindowCache; }
    void setCachedFocusedWindow(std::optional<FocusedWindow> value) override { focusedWindowCache = value; }
    std::optional<FocusedWindow> cachedMainWindow() const override { return mainWindowCache; }
    void setCachedMainWindow(std::optional<FocusedWindow> value) override { mainWindowCache = value; }
    std::optional<Screen> cachedScreenContainingPoint() const override { return screenContainingPointCache; }
    void setCachedScreenContainingPoint(std::optional<Screen> value) override { screenContainingPointCache = value; }
    std::optional<Screen> cachedScreenOfWindow() const override { return screenOfWindowCache; }
    void setCachedScreenOfWindow(std::optional<Screen> value) override { screenOfWindowCache = value; }

    // The window-server number of a window element; absent when it cannot be read.
    std::optional<CGWindowID> windowNumber(const AXUIElementRef& window) const override;

private:
    static inline std::optional<FocusedMouse> focusedMouseCache;
    static inline std::optional<FocusedInput> focusedInputCache;
    static inline std::optional<FocusedWindow> focusedWindowCache;
    static inline std::optional<FocusedWindow> mainWindowCache;
    static inline std::optional<Screen> screenContainingPointCache;
    static inline std::optional<Screen> screenOfWindowCache;
};

}  // namespace swisky
