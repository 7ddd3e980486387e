#pragma once

#include "platform/Events.h"

class QKeyEvent;

namespace swisky {

// The key-down event of a Qt key press: its virtual key code (from the X key code Qt reports) and
// its modifier flags. Null when the press carries no X key code or the key has no virtual key.
CGEventRef CGEventOfKeyEvent(const QKeyEvent& event);

}  // namespace swisky
