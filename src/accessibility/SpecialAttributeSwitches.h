#pragma once

#include <functional>
#include <sys/types.h>

#include "foundation/RunLoop.h"
#include "foundation/Value.h"

namespace swisky {

// Switches on the special accessibility attributes of an application that exposes its controls
// only when asked. Each call starts its own repeating timer on the main run loop: the first tick
// runs before the call returns, and the timer ends itself once the application answers or the
// tries run out. Nothing stores or cancels a running switch. Main thread only.

// Every 0.28 s: writes "AXEnhancedUserInterface" until it reads back true, at most 12 writes.
void enableEnhancedUserInterface(pid_t pid);
// Every 0.44 s: writes "AXManualAccessibility" until the focused window is readable, at most 16 writes.
void enableManualAccessibility(pid_t pid);
// Every 0.88 s: writes both until the focused element is readable, at most 6 rounds.
void enableBothSpecialAttributes(pid_t pid);

// One tick of a switch: its timer, the application element and the try counter of this switch.
using SpecialAttributeTick = std::function<void(Timer& timer, const AXUIElementRef& application, int& tries)>;

// Starts a switch: a repeating timer with its own application element and a counter at 0, fired once at once.
void scheduleSpecialAttributeTimer(pid_t pid, double interval, SpecialAttributeTick tick);

}  // namespace swisky
