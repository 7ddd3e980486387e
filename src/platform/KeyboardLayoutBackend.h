#pragma once

#include <cstdint>
#include <optional>

#include "platform/Events.h"

namespace swisky {

enum class LayoutKey : std::uint8_t;  // platform/LayoutKey.h

// The keyboard-layout mapping on the current layout.
class KeyboardLayoutBackend {
public:
    virtual ~KeyboardLayoutBackend() = default;
    // The layout key a key code types; absent for codes the mapping does not know.
    virtual std::optional<LayoutKey> layoutKeyOf(CGKeyCode keyCode) = 0;
    // The key code that types a layout key; absent when the layout has none.
    virtual std::optional<CGKeyCode> keyCodeOf(LayoutKey key) = 0;
};

}  // namespace swisky
