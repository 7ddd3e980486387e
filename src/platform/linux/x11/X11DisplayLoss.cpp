#include "platform/linux/x11/X11DisplayLoss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace swisky {

namespace {

std::atomic<xcb_connection_t*> qtConnectionWatched{nullptr};

// Xlib calls exit() when its handler returns: this one never does.
int onXlibIOError(Display*) { x11DisplayLost(); }

// Qt ends the process with exit() from its event dispatch when its connection breaks.
void onExit() {
    xcb_connection_t* connection = qtConnectionWatched.load();
    if (connection && xcb_connection_has_error(connection)) x11DisplayLost();
}

}  // namespace

void x11DisplayLost() {
    static std::atomic<bool> ending{false};
    if (!ending.exchange(true)) {
        static constexpr char kLine[] = "swisky: the X11 display went away; Swisky ends\n";
        // write(), not stdio: another thread may hold stderr's lock when the display goes.
        [[maybe_unused]] auto written = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
        ::_exit(1);
    }
    for (;;) ::pause();
}

void routeDisplayLossToOneExit(xcb_connection_t* qtConnection) {
    XSetIOErrorHandler(onXlibIOError);
    qtConnectionWatched = qtConnection;
    keepDisplayLossExitFirst();
}

void keepDisplayLossExitFirst() { std::atexit(onExit); }

void forgetQtConnection() { qtConnectionWatched = nullptr; }

}  // namespace swisky
