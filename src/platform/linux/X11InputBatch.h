#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/linux/X11FakeInput.h"

namespace swisky {

// Hands synthesised input to the X server so that a button press always goes out in one write with
// the input after it (its release, as a click is posted). Under a window manager that grabs the
// button for click-to-focus, the server freezes the pointer at each press until the manager replays
// it; a second press queued behind that freeze whose release arrived only after the replay was
// dropped, together with the release before it, so a double click reached the application as one
// click. A press with nothing after it goes out at the run loop's next turn.
class X11InputBatch {
public:
    using Send = std::function<void(const std::vector<X11FakeInput>&)>;
    // `send` writes the input to the server in one go (requests, then a flush).
    explicit X11InputBatch(Send send);
    ~X11InputBatch();
    X11InputBatch(const X11InputBatch&) = delete;
    X11InputBatch& operator=(const X11InputBatch&) = delete;

    // Sends the input of one event with whatever was held back before it, or holds it back when it
    // ends with a button going down.
    void add(std::vector<X11FakeInput> input);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace swisky
