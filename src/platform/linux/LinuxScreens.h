#pragma once

#include <optional>
#include <vector>

#include "platform/Workspace.h"

namespace swisky {

// The Qt application's screens in bottom-left coordinates: the screen at the origin comes first and
// its height turns Qt's top-left coordinates over; the others keep Qt's order.
std::vector<NSScreen> desktopScreens();
// The screen with the pointer, else the first; absent when there is none.
std::optional<NSScreen> desktopMainScreen();

}  // namespace swisky
