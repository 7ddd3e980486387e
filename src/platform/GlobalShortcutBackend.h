#pragma once

#include <cstdint>
#include <functional>

#include "platform/GlobalShortcut.h"

namespace swisky {

// How a combination stands with the window system.
enum class GlobalShortcutGrab {
    none,         // not asked for: no handler, the switch off, or no shortcut stored
    grabbed,      // its presses come to Swisky
    taken,        // another program holds it
    unavailable,  // no window system to ask (no display)
};

// Takes key combinations for the whole desktop and reports their presses and releases.
class GlobalShortcutBackend {
public:
    // Called on the main thread: a grabbed combination went down (again for each auto-repeat),
    // or a key that went down as part of one came up (whatever the modifiers are by then).
    struct KeyEvents {
        std::function<void(const GlobalShortcut&)> down;
        std::function<void(std::int64_t keyCode)> up;
    };

    virtual ~GlobalShortcutBackend() = default;
    virtual void setKeyEvents(KeyEvents events) = 0;
    virtual GlobalShortcutGrab grab(const GlobalShortcut& shortcut) = 0;
    virtual void ungrab(const GlobalShortcut& shortcut) = 0;
};

}  // namespace swisky
