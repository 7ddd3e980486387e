#include "platform/linux/x11/XcbRootConnection.h"

namespace swisky {

std::optional<XcbRootConnection> connectToRootWindow() {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return std::nullopt;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        return std::nullopt;
    }
    return XcbRootConnection{connection, screens.data->root};
}

bool x11DisplayCanBeOpened() {
    auto root = connectToRootWindow();
    if (root) xcb_disconnect(root->connection);
    return root.has_value();
}

}  // namespace swisky
