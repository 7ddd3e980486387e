#pragma once

#include <functional>
#include <memory>

namespace swisky {

// Follows the window that has the X input focus, on a connection of its own, without waiting on the
// server: any hint that the focus may have moved (the focus window losing it or going away,
// _NET_ACTIVE_WINDOW changing, the root gaining or losing it) sends a focus query whose answer is
// read when it comes. Each new focus window is watched before it is reported, and asked for once more
// after, so that no move is missed in between. Reports 0 while the focus is None or PointerRoot.
// Main thread only (a socket notifier reads the connection).
class X11FocusFollower {
public:
    using Changed = std::function<void(unsigned long focusWindow)>;
    // Null without a display. `changed` is first called once the first answer came.
    static std::unique_ptr<X11FocusFollower> open(Changed changed);
    ~X11FocusFollower();
    X11FocusFollower(const X11FocusFollower&) = delete;
    X11FocusFollower& operator=(const X11FocusFollower&) = delete;

    struct State;

private:
    explicit X11FocusFollower(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace swisky
