#include "X11Grabs.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

#include "platform/linux/x11/EvdevKeyCodes.h"
#include "platform/linux/x11/LinuxModifiers.h"

namespace swisky::desktop {

namespace {

struct XConnection {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ~XConnection() { xcb_disconnect(c); }
    bool ok() const { return !xcb_connection_has_error(c); }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }
};

}  // namespace

bool anotherClientCanGrabTheKeyboard() {
    XConnection x;
    if (!x.ok()) return false;
    auto cookie = xcb_grab_keyboard(x.c, 0, x.root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    auto* reply = xcb_grab_keyboard_reply(x.c, cookie, nullptr);
    bool granted = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    if (granted) xcb_ungrab_keyboard(x.c, XCB_CURRENT_TIME);
    xcb_flush(x.c);
    return granted;
}

bool anotherClientCanGrabButton(int button) {
    XConnection x;
    if (!x.ok()) return false;
    auto* error = xcb_request_check(
        x.c, xcb_grab_button_checked(x.c, 0, x.root(), XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
                                     XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, static_cast<std::uint8_t>(button),
                                     XCB_MOD_MASK_ANY));
    bool granted = !error;
    std::free(error);
    return granted;
}

bool anotherClientCanGrabCtrlShiftSpace() {
    constexpr std::uint8_t kSpaceKeyCode = 65;
    XConnection x;
    if (!x.ok()) return false;
    xcb_window_t window = x.root();
    if (auto* focus = xcb_get_input_focus_reply(x.c, xcb_get_input_focus(x.c), nullptr)) {
        if (focus->focus != XCB_NONE && focus->focus != XCB_INPUT_FOCUS_POINTER_ROOT) window = focus->focus;
        std::free(focus);
    }
    auto* error = xcb_request_check(x.c, xcb_grab_key_checked(x.c, 0, window, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT,
                                                            kSpaceKeyCode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    bool granted = !error;
    std::free(error);
    return granted;
}

struct ShortcutHeldByAnotherClient::Connection : XConnection {};

ShortcutHeldByAnotherClient::ShortcutHeldByAnotherClient(const GlobalShortcut& shortcut)
    : connection_(std::make_unique<Connection>()) {
    auto key = xKeyCodeOfVirtualKey(static_cast<CGKeyCode>(shortcut.keyCode));
    if (!connection_->ok() || !key) return;
    auto* error = xcb_request_check(
        connection_->c, xcb_grab_key_checked(connection_->c, 0, connection_->root(),
                                             static_cast<std::uint16_t>(xStateOfEventFlags(shortcut.modifiers)),
                                             static_cast<std::uint8_t>(*key), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    holds_ = !error;
    std::free(error);
}

// Closing the connection lets the grab go.
ShortcutHeldByAnotherClient::~ShortcutHeldByAnotherClient() = default;

}  // namespace swisky::desktop
