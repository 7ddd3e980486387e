#include "platform/sim/SimGlobalShortcuts.h"

#include <algorithm>

namespace swisky {

bool SimGlobalShortcuts::isGrabbed(const GlobalShortcut& shortcut) const {
    return std::find(grabs_.begin(), grabs_.end(), shortcut) != grabs_.end();
}

// Only a grabbed combination reaches Swisky; the others go to the focused program.
void SimGlobalShortcuts::press(const GlobalShortcut& shortcut, int repeats) {
    if (!isGrabbed(shortcut)) return;
    for (int i = 0; i <= repeats; ++i)
        if (events_.down) events_.down(shortcut);
    if (events_.up) events_.up(shortcut.keyCode);
}

GlobalShortcutGrab SimGlobalShortcuts::grab(const GlobalShortcut& shortcut) {
    if (unavailable_) return GlobalShortcutGrab::unavailable;
    if (std::find(takenByOthers_.begin(), takenByOthers_.end(), shortcut) != takenByOthers_.end())
        return GlobalShortcutGrab::taken;
    if (!isGrabbed(shortcut)) grabs_.push_back(shortcut);
    return GlobalShortcutGrab::grabbed;
}

void SimGlobalShortcuts::ungrab(const GlobalShortcut& shortcut) { std::erase(grabs_, shortcut); }

}  // namespace swisky
