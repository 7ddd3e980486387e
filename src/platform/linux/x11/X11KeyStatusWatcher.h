#pragma once

#include <memory>
#include <vector>

#include "foundation/Geometry.h"

// No Xlib here (see X11Connection.h).

namespace swisky {

// While one of our panels holds the keyboard through a grab (on the focus window, or on the panel
// over another of our windows), watches on a connection of its own for what takes the keyboard from
// it: a click (X reports no pointer event to anyone else during a keyboard grab, but XInput 2 raw
// presses on the root do), a change of the active window, the focus window losing the X focus, or
// going away (which ends a grab made on it).
class X11KeyStatusWatcher {
public:
    // Null without a display or XInput 2.
    static std::unique_ptr<X11KeyStatusWatcher> open();
    ~X11KeyStatusWatcher();
    X11KeyStatusWatcher(const X11KeyStatusWatcher&) = delete;
    X11KeyStatusWatcher& operator=(const X11KeyStatusWatcher&) = delete;

    // For a socket notifier: readable when events wait.
    int fileDescriptor() const;

    // Starts watching the window that has the X focus; whatever happened before is dropped.
    void start(unsigned long focusWindow);
    void stop();

    struct Events {
        // Where the pointer was at each button press (1-3, 8, 9), top-left root coordinates.
        std::vector<CGPoint> clicks;
        bool activeWindowChanged = false;
        // The focus window lost the X focus, was unmapped or destroyed.
        bool focusLost = false;
    };
    // Reads every queued event; nothing while not watching.
    Events take();

private:
    struct State;
    explicit X11KeyStatusWatcher(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace swisky
