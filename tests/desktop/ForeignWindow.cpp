#include "ForeignWindow.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>

#include "DesktopTestSupport.h"

namespace swisky::desktop {

struct ForeignWindow::Connection {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_window_t window = 0;
    ~Connection() { xcb_disconnect(c); }

    bool isViewable() {
        auto* attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
        bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        return viewable;
    }
};

ForeignWindow::ForeignWindow(int x, int y, int width, int height) : connection_(std::make_unique<Connection>()) {
    auto& x11 = *connection_;
    if (xcb_connection_has_error(x11.c)) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x11.c)).data;
    x11.window = xcb_generate_id(x11.c);
    const std::uint32_t background = screen->white_pixel;
    xcb_create_window(x11.c, XCB_COPY_FROM_PARENT, x11.window, screen->root, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, &background);
    xcb_map_window(x11.c, x11.window);
    // The window manager maps it in its own time.
    xcb_flush(x11.c);
    if (!waitUntil([&] { return x11.isViewable(); }, kAnswerTime)) return;
    xcb_set_input_focus(x11.c, XCB_INPUT_FOCUS_PARENT, x11.window, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(x11.c, xcb_get_input_focus(x11.c), nullptr));
}

ForeignWindow::~ForeignWindow() = default;

bool ForeignWindow::hasFocus() const {
    auto& x11 = *connection_;
    if (xcb_connection_has_error(x11.c) || !x11.window) return false;
    auto* focus = xcb_get_input_focus_reply(x11.c, xcb_get_input_focus(x11.c), nullptr);
    bool focused = focus && focus->focus == x11.window;
    std::free(focus);
    return focused;
}

}  // namespace swisky::desktop
