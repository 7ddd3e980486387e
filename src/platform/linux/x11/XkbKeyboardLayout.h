#pragma once

#include <memory>

#include "platform/KeyboardLayoutBackend.h"

namespace swisky {

// The keyboard-layout mapping of the X server's current layout, read through xkbcommon. Character
// keys are matched by what they type; every other key is the one at the same place. Answers nothing
// (so callers fall back to the US layout) when the keymap cannot be read.
class XkbKeyboardLayout final : public KeyboardLayoutBackend {
public:
    // Reads the keymap over the Qt application's X connection (only on the xcb platform).
    XkbKeyboardLayout();
    ~XkbKeyboardLayout() override;

    std::optional<LayoutKey> layoutKeyOf(CGKeyCode keyCode) override;
    std::optional<CGKeyCode> keyCodeOf(LayoutKey key) override;

    struct Keymap;

private:
    std::unique_ptr<Keymap> currentKeymap();

    struct Connection;
    std::unique_ptr<Connection> connection_;
};

}  // namespace swisky
