#pragma once

namespace swisky {

// Lets a reader thread sleep in poll() until its connection has data or another thread wakes it
// (to stop, or because that thread's own calls may have queued events), with no periodic wake-ups.
class ReaderWakeUp {
public:
    ReaderWakeUp();
    ~ReaderWakeUp();
    ReaderWakeUp(const ReaderWakeUp&) = delete;
    ReaderWakeUp& operator=(const ReaderWakeUp&) = delete;

    // Any thread.
    void wake();
    // Blocks until the descriptor is readable or wake() was called (since the last wait).
    void waitFor(int descriptor);

private:
    int eventFd_ = -1;
};

}  // namespace swisky
