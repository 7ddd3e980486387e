#pragma once

#include "platform/KeyboardLayoutBackend.h"
#include "platform/LayoutKey.h"

namespace swisky {

// The US layout's virtual key codes. The three JIS keys at sign, caret and colon share the codes of
// the US keys at their places ([, = and '); a code maps back to the US key.
std::optional<CGKeyCode> usKeyCodeOf(LayoutKey key);
std::optional<LayoutKey> usLayoutKeyOf(CGKeyCode keyCode);

// A keyboard-layout mapping fixed to the US layout: the sim backend's mapping and the real one's fallback.
class UsKeyboardLayout final : public KeyboardLayoutBackend {
public:
    std::optional<LayoutKey> layoutKeyOf(CGKeyCode keyCode) override { return usLayoutKeyOf(keyCode); }
    std::optional<CGKeyCode> keyCodeOf(LayoutKey key) override { return usKeyCodeOf(key); }
};

}  // namespace swisky
