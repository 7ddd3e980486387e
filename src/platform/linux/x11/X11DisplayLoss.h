#pragma once

#include <xcb/xcb.h>

namespace swisky {

// The X server going away kills every X connection of the process at once: Qt's, and each of ours,
// some read on threads of their own. Left to themselves, Xlib's default handler and Qt each call
// exit() from whichever thread notices first, several at once, running the exit handlers (and
// joining reader threads) while the other threads still use what those handlers free. This is the
// one place that ends the process for all of them, once, with one line on stderr and exit code 1.
//
// Nothing needs saving then: settings are written as they change, grabs and windows end with the
// server, and the session-bus name is released with the bus connection.

// Ends the process at once (the first caller; any other waits for the end). Safe from any thread.
[[noreturn]] void x11DisplayLost();

// Routes every Xlib connection's I/O error here, and an exit() that Qt makes because its own
// connection (`qtConnection`) broke. Call on the main thread after the Qt application exists
// (Qt sets its own Xlib handler when it connects) and after the backends are installed: the
// exit hook must run before the exit handlers of what is made until then.
void routeDisplayLossToOneExit(xcb_connection_t* qtConnection);

// Registers the exit hook again: exit() runs the newest handlers first, so the hook then comes
// before the exit handlers of what was made since (the core and its controllers, once started).
void keepDisplayLossExitFirst();

// Qt's connection is gone (the Qt application ended): an exit() from then on is no display loss.
void forgetQtConnection();

}  // namespace swisky
