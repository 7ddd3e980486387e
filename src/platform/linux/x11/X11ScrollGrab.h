#pragma once

#include <memory>

namespace swisky {

// Keeps scroll-wheel clicks (buttons 4 to 7) from every application with a passive grab of those
// buttons on the root window, on a connection of its own: the server ends the grab with the
// connection, so a process that dies leaves no scroll wheel held. Main thread only.
class X11ScrollGrab {
public:
    // Null when there is no display.
    static std::unique_ptr<X11ScrollGrab> open();
    ~X11ScrollGrab();
    X11ScrollGrab(const X11ScrollGrab&) = delete;
    X11ScrollGrab& operator=(const X11ScrollGrab&) = delete;

    // Takes or lets go of the buttons; answers whether they are held now (false when another
    // client already holds one of them).
    bool hold(bool hold);

private:
    struct State;
    explicit X11ScrollGrab(std::unique_ptr<State> state);
    void release();
    void dropQueuedEvents();
    std::unique_ptr<State> state_;
    bool held_ = false;
};

}  // namespace swisky
