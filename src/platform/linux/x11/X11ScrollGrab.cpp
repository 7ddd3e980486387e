#include "platform/linux/x11/X11ScrollGrab.h"

#include "platform/linux/x11/XcbRootConnection.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace swisky {

namespace {
constexpr std::uint8_t kFirstScrollButton = 4, kLastScrollButton = 7;
}  // namespace

struct X11ScrollGrab::State {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

std::unique_ptr<X11ScrollGrab> X11ScrollGrab::open() {
    auto display = connectToRootWindow();
    if (!display) return nullptr;
    xcb_connection_t* connection = display->connection;
    auto state = std::make_unique<State>();
    state->connection = connection;
    state->root = display->root;
    return std::unique_ptr<X11ScrollGrab>(new X11ScrollGrab(std::move(state)));
}

X11ScrollGrab::X11ScrollGrab(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11ScrollGrab::~X11ScrollGrab() { xcb_disconnect(state_->connection); }

bool X11ScrollGrab::hold(bool hold) {
    if (!hold) {
        release();
        return false;
    }
    if (held_) return true;
    auto* c = state_->connection;
    std::vector<xcb_void_cookie_t> cookies;
    for (std::uint8_t button = kFirstScrollButton; button <= kLastScrollButton; ++button)
        cookies.push_back(xcb_grab_button_checked(c, 0, state_->root,
                                                  XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, button,
                                                  XCB_MOD_MASK_ANY));
    bool granted = true;
    for (auto cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            granted = false;
            std::free(error);
        }
    }
    held_ = true;
    if (!granted) {
        std::fputs("swisky: another program holds the scroll wheel; scrolls cannot be blocked\n", stderr);
        release();
    }
    return held_;
}

void X11ScrollGrab::release() {
    if (!held_) return;
    auto* c = state_->connection;
    for (std::uint8_t button = kFirstScrollButton; button <= kLastScrollButton; ++button)
        xcb_ungrab_button(c, button, state_->root, XCB_MOD_MASK_ANY);
    // The round trip makes the server take the release before anything else we do.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    dropQueuedEvents();
    held_ = false;
}

// The swallowed clicks came to this connection; nobody reads them.
void X11ScrollGrab::dropQueuedEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(state_->connection)) std::free(event);
}

}  // namespace swisky
