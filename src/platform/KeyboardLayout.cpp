#include "platform/KeyboardLayout.h"

#include "platform/Platform.h"
#include "platform/UsKeyboardLayout.h"

namespace swisky {

namespace {
KeyboardLayoutBackend* currentLayout() { return Platform::current().backends().keyboardLayout.get(); }
}  // namespace

std::optional<LayoutKey> layoutKeyForKeyCode(CGKeyCode keyCode) {
    if (auto* layout = currentLayout())
        if (auto key = layout->layoutKeyOf(keyCode)) return key;
    return usLayoutKeyOf(keyCode);
}

std::optional<CGKeyCode> keyCodeForLayoutKey(LayoutKey key) {
    if (auto* layout = currentLayout())
        if (auto code = layout->keyCodeOf(key)) return code;
    return usKeyCodeOf(key);
}

}  // namespace swisky
