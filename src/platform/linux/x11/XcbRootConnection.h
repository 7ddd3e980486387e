#pragma once

#include <xcb/xcb.h>

#include <optional>

namespace swisky {

// A connection of our own to the display named by DISPLAY, with the root window of its default screen.
struct XcbRootConnection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

// Absent when the display cannot be reached or names no such screen; the caller owns the connection.
std::optional<XcbRootConnection> connectToRootWindow();

// Whether the display named by DISPLAY can be reached now (a connection made and closed again).
bool x11DisplayCanBeOpened();

}  // namespace swisky
