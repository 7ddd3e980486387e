#pragma once

#include <QtCore/qnamespace.h>

#include <optional>
#include <string>

#include "platform/GlobalShortcut.h"

namespace swisky {

// A shortcut as Linux desktops write it: "Ctrl+Shift+Space" (Command is Ctrl, Option Alt, Control Super),
// the key named by what it types on the current layout.
std::string shortcutDisplayText(const GlobalShortcut& shortcut);
// The modifiers alone, each followed by "+": "Ctrl+Shift+".
std::string modifiersDisplayText(CGEventFlags flags);

// The virtual key code of a key event: from the X key code where the events carry one, else from
// Qt's key for the keys every layout has. Absent for modifier keys and keys we cannot place.
std::optional<CGKeyCode> virtualKeyOfKeyEvent(int qtKey, unsigned nativeScanCode, bool scanCodeIsXKeyCode);

// Whether a key may make a global shortcut with only these modifiers: a key with Shift or nothing
// would be taken away from typing everywhere, so Ctrl, Alt or Super is needed, except for the
// function keys.
bool acceptsAsGlobalShortcut(const GlobalShortcut& shortcut);

}  // namespace swisky
