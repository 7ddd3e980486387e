#include "platform/linux/x11/XkbKeyboardLayout.h"

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <QGuiApplication>

#include "platform/LayoutKey.h"
#include "platform/UsKeyboardLayout.h"
#include "platform/linux/x11/EvdevKeyCodes.h"
#include "platform/linux/x11/QtXcbConnection.h"

namespace swisky {

namespace {

constexpr CGKeyCode kVirtualKeyCount = 128;

// What a character key types on a US layout; 0 for the keys matched by place.
char usCharacterOf(LayoutKey key) {
    static constexpr char kPunctuation[] = "=-][';\\,/.`";  // LayoutKey::equal ... LayoutKey::grave
    auto index = static_cast<int>(key);
    if (key >= LayoutKey::a && key <= LayoutKey::z) return static_cast<char>('a' + index);
    if (key >= LayoutKey::zero && key <= LayoutKey::nine)
        return static_cast<char>('0' + index - static_cast<int>(LayoutKey::zero));
    if (key >= LayoutKey::equal && key <= LayoutKey::grave) return kPunctuation[index - static_cast<int>(LayoutKey::equal)];
    return 0;
}

bool isCharacterKey(LayoutKey key) { return usCharacterOf(key) != 0; }

char lowerAscii(char32_t c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c); }

}  // namespace

struct XkbKeyboardLayout::Connection {
    xcb_connection_t* xcb = nullptr;
    std::int32_t deviceId = -1;
    xkb_context* context = nullptr;

    ~Connection() {
        if (context) xkb_context_unref(context);
    }
};

// A snapshot of the keymap and the current layout group.
struct XkbKeyboardLayout::Keymap {
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;

    ~Keymap() {
        if (state) xkb_state_unref(state);
        if (keymap) xkb_keymap_unref(keymap);
    }

    // The character the key types without modifiers on the current layout group; 0 for none.
    char32_t characterAt(CGKeyCode keyCode) const {
        auto xKey = xKeyCodeOfVirtualKey(keyCode);
        if (!xKey) return 0;
        xkb_layout_index_t layout = xkb_state_key_get_layout(state, *xKey);
        if (layout == XKB_LAYOUT_INVALID) return 0;
        const xkb_keysym_t* symbols = nullptr;
        int count = xkb_keymap_key_get_syms_by_level(keymap, *xKey, layout, 0, &symbols);
        return count == 1 ? xkb_keysym_to_utf32(symbols[0]) : 0;
    }
};

XkbKeyboardLayout::XkbKeyboardLayout() {
    xcb_connection_t* qt = qtXcbConnection();
    if (!qt) return;
    auto connection = std::make_unique<Connection>();
    connection->xcb = qt;
    if (!xkb_x11_setup_xkb_extension(connection->xcb, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return;
    connection->deviceId = xkb_x11_get_core_keyboard_device_id(connection->xcb);
    connection->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (connection->deviceId < 0 || !connection->context) return;
    connection_ = std::move(connection);
}

XkbKeyboardLayout::~XkbKeyboardLayout() = default;

// Read afresh each time, so a layout switch is seen at once; a lookup is rare (key recording,
// shortcut matching set-up), and a read costs a couple of round trips.
std::unique_ptr<XkbKeyboardLayout::Keymap> XkbKeyboardLayout::currentKeymap() {
    if (!connection_) return nullptr;
    auto keymap = std::make_unique<Keymap>();
    keymap->keymap = xkb_x11_keymap_new_from_device(connection_->context, connection_->xcb, connection_->deviceId,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap->keymap) return nullptr;
    keymap->state = xkb_x11_state_new_from_device(keymap->keymap, connection_->xcb, connection_->deviceId);
    if (!keymap->state) return nullptr;
    return keymap;
}

std::optional<LayoutKey> XkbKeyboardLayout::layoutKeyOf(CGKeyCode keyCode) {
    auto place = usLayoutKeyOf(keyCode);
    if (!place || !isCharacterKey(*place)) return place;
    auto keymap = currentKeymap();
    if (!keymap) return std::nullopt;
    char32_t typed = keymap->characterAt(keyCode);
    if (typed == 0 || typed > 0x7F) return std::nullopt;
    for (auto key : allLayoutKeys())
        if (usCharacterOf(key) == lowerAscii(typed)) return key;
    return std::nullopt;
}

std::optional<CGKeyCode> XkbKeyboardLayout::keyCodeOf(LayoutKey key) {
    char wanted = usCharacterOf(key);
    if (wanted == 0) return usKeyCodeOf(key);
    auto keymap = currentKeymap();
    if (!keymap) return std::nullopt;
    for (CGKeyCode code = 0; code < kVirtualKeyCount; ++code) {
        auto place = usLayoutKeyOf(code);
        if (!place || !isCharacterKey(*place)) continue;
        char32_t typed = keymap->characterAt(code);
        if (typed != 0 && typed <= 0x7F && lowerAscii(typed) == wanted) return code;
    }
    return std::nullopt;
}

}  // namespace swisky
