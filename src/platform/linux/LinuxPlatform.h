#pragma once

namespace swisky {

// Installs the real desktop's backends (Platform::install): AT-SPI accessibility, the X11 window
// server, the workspace, the xkbcommon keyboard layout and the Qt panels. Call it on the main thread once the Qt
// application exists (on the xcb platform) and the run loop is installed (the event tap and the
// activation notifications deliver through RunLoop::main()).
void installLinuxPlatform();

}  // namespace swisky
