#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "foundation/Geometry.h"
#include "platform/linux/atspi/AtspiRef.h"
#include "platform/linux/x11/X11Connection.h"

namespace swisky {

// What an application's front window was when last read in the background: its accessible, the
// frame it reported (on the screen) and the X window it is, with that X window's frame then.
struct AtspiFrontWindow {
    AtspiRef window;
    CGRect frame;
    X11WindowId xWindow = 0;
    CGRect xFrame;
};

// The front windows of applications, read off the main thread (when an application comes to the
// front, after each opening), so that the main thread can answer an opening's questions about the
// front window from the X server alone: an application that hangs or answers slowly never holds it.
// A window stays known while its X window is the application's topmost one; its frame follows what
// the X server says of that window since. Safe to use from several threads at once.
class AtspiFrontWindows {
public:
    // Unique bus names are never reused: past this many applications the old ones are forgotten.
    static constexpr std::size_t kMaxApplications = 64;

    void note(const std::string& bus, const AtspiFrontWindow& window);
    // The application's front window as last read, while its X window is still the application's
    // topmost viewable one in `stacked` (bottom to top).
    std::optional<AtspiFrontWindow> front(const std::string& bus, pid_t pid,
                                          const std::vector<X11ClientWindow>& stacked) const;
    // The front window known by that accessible, if any.
    std::optional<AtspiFrontWindow> find(const AtspiRef& window) const;

    // Whether a read of the application's front window is due: none is running, and the last one
    // started at least `kRefreshPause` ago. Marks one as running when it is.
    bool beginRefresh(const std::string& bus, std::chrono::steady_clock::time_point now);
    void endRefresh(const std::string& bus);
    // Forgets every application (the bus they were on is gone).
    void clear();
    static constexpr std::chrono::milliseconds kRefreshPause{250};

private:
    struct Refresh {
        bool running = false;
        std::chrono::steady_clock::time_point started;
    };
    mutable std::mutex mutex_;
    std::map<std::string, AtspiFrontWindow> windows_;
    std::map<std::string, Refresh> refreshes_;
};

// The window's frame now: the frame it reported, moved and resized as its X window has been since.
CGRect followedFrame(const AtspiFrontWindow& window, const CGRect& xFrameNow);

// The topmost viewable X window of a process in a stacking list (bottom to top).
std::optional<X11ClientWindow> topmostClientWindow(const std::vector<X11ClientWindow>& stacked, pid_t pid);

}  // namespace swisky
