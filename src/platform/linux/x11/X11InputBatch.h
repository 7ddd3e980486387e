#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/linux/x11/X11FakeInput.h"

namespace swisky {

// Hands synthesised input to the X server in writes that a real application takes as a person's:
// - A button press goes out in one write with the input posted after it (its release, as a click is
//   posted). Under a window manager that grabs the button for click-to-focus, the server freezes the
//   pointer at each press until the manager replays it; a second press queued behind that freeze
//   whose release arrived only after the replay was dropped, together with the release before it.
// - A press goes out no sooner than kPressSpacing after the one before, through a run-loop timer:
//   X timestamps are milliseconds, and Chromium (156) takes two presses of the same millisecond for
//   two single clicks; the spacing can go once it takes them for a double click. Whatever is posted
//   meanwhile waits behind it, so the order stays.
// A press with nothing after it goes out at the run loop's next turn.
class X11InputBatch {
public:
    // Well inside the double-click time of the toolkits (400 ms in GTK and Qt, 500 ms in Chromium).
    static constexpr double kPressSpacing = 0.04;

    using Send = std::function<void(const std::vector<X11FakeInput>&)>;
    // `send` writes the input to the server in one go (requests, then a flush).
    explicit X11InputBatch(Send send);
    // Sends whatever still waits.
    ~X11InputBatch();
    X11InputBatch(const X11InputBatch&) = delete;
    X11InputBatch& operator=(const X11InputBatch&) = delete;

    // The input of one posted event.
    void add(std::vector<X11FakeInput> input);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace swisky
