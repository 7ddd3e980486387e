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

}  // namespace swisky
