#pragma once

#include <optional>

#include "platform/Events.h"
#include "platform/LayoutKey.h"

namespace swisky {

// The layout key a key code types on the current layout, falling back to the US layout; absent for
// codes that type no layout key (modifier keys, media keys).
std::optional<LayoutKey> layoutKeyForKeyCode(CGKeyCode keyCode);

// The key code that types a layout key on the current layout, falling back to the US layout's code.
std::optional<CGKeyCode> keyCodeForLayoutKey(LayoutKey key);

}  // namespace swisky
