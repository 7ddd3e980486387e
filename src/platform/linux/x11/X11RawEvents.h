#pragma once

#include <X11/Xlib.h>

#include <initializer_list>

// Xlib inside: for the X11 sources only, never a file that includes Qt.

namespace swisky {

// A connection of its own to the X server that speaks XInput 2.`minor` or later, with the raw
// events `rawEvents` (XI_RawMotion, XI_RawButtonPress, ...) selected on the root window for every
// master device. Null without a display or XInput 2; the caller closes it. `opcode` receives the
// extension's opcode, which its events carry.
Display* openRawEventsDisplay(int minor, std::initializer_list<int> rawEvents, int& opcode);

}  // namespace swisky
