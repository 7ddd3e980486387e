#include "X11Grabs.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

namespace swisky::desktop {

namespace {

struct Connection {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ~Connection() { xcb_disconnect(c); }
    bool ok() const { return !xcb_connection_has_error(c); }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }
};

}  // namespace

bool anotherClientCanGrabTheKeyboard() {
    Connection x;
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
    Connection x;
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
    Connection x;
    if (!x.ok()) return false;
    auto* error = xcb_request_check(x.c, xcb_grab_key_checked(x.c, 0, x.root(), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT,
                                                            kSpaceKeyCode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    bool granted = !error;
    std::free(error);
    return granted;
}

}  // namespace swisky::desktop
