#pragma once

#include <optional>

#include "platform/Events.h"

namespace swisky {

// X key codes (evdev code + 8) of the keys at the places the virtual key codes name on a US keyboard.
// Virtual key codes are positional, so this mapping is the same on every layout.
std::optional<unsigned> xKeyCodeOfVirtualKey(CGKeyCode keyCode);
std::optional<CGKeyCode> virtualKeyOfXKeyCode(unsigned xKeyCode);

}  // namespace swisky
