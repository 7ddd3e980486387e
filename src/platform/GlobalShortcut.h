#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Events.h"
#include "foundation/UserDefaults.h"
#include "foundation/Value.h"

namespace swisky {

// A key (virtual key code) with its modifiers as event flags (command, shift, option, control).
struct GlobalShortcut {
    std::int64_t keyCode = 0;
    CGEventFlags modifiers = 0;
    bool operator==(const GlobalShortcut&) const = default;
};

// A named global shortcut and the shortcut it has until the user records another.
struct GlobalShortcutName {
    std::string name;
    std::optional<GlobalShortcut> defaultShortcut;
};

// Carbon modifier masks of the stored form.
inline constexpr std::uint32_t kCarbonCommandMask = 256;
inline constexpr std::uint32_t kCarbonShiftMask = 512;
inline constexpr std::uint32_t kCarbonOptionMask = 2048;
inline constexpr std::uint32_t kCarbonControlMask = 4096;

std::uint32_t carbonModifiers(CGEventFlags flags);
CGEventFlags eventFlagsFromCarbonModifiers(std::uint32_t carbon);

// The user-defaults key under which the shortcut registry keeps a named shortcut.
std::string globalShortcutDefaultsKey(std::string_view name);

// Stored form: a JSON object text {"carbonKeyCode":49,"carbonModifiers":768}, or the Boolean false
// once the user has cleared the shortcut (so that the default does not come back).
Value globalShortcutStoredValue(const std::optional<GlobalShortcut>& shortcut);
// False, anything but a JSON object with the two integer fields, or a missing value: no shortcut.
std::optional<GlobalShortcut> globalShortcutFromStoredValue(const std::optional<Value>& stored);

// The registry stores a name's default the first time the name is made, when nothing is stored yet;
// a cleared shortcut (false) is a stored value and stays.
void storeGlobalShortcutDefaultIfUnset(UserDefaults& defaults, const GlobalShortcutName& name);
// The shortcut a name has now: the stored one (none once cleared), or its default while nothing is stored.
std::optional<GlobalShortcut> currentGlobalShortcut(const UserDefaults& defaults, const GlobalShortcutName& name);

}  // namespace swisky
