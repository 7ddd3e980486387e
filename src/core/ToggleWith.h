#pragma once

#include "platform/GlobalShortcut.h"

namespace swisky {

inline constexpr std::int64_t kVirtualKeySpace = 49;

// The one global shortcut: opens and closes The Input. Default: Space with Command and Shift.
inline const GlobalShortcutName& toggleWith() {
    static const GlobalShortcutName name{
        "toggleWith", GlobalShortcut{kVirtualKeySpace, kCGEventFlagMaskCommand | kCGEventFlagMaskShift}};
    return name;
}

}  // namespace swisky
