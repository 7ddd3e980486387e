#pragma once

#include <xcb/xcb.h>

namespace swisky {

// Qt's own X connection, or none without a Qt application on X11. Asked each time: the connection
// goes with the Qt application.
xcb_connection_t* qtXcbConnection();

}  // namespace swisky
