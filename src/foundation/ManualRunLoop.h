#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>

#include "foundation/RunLoop.h"

namespace swisky {

// A run loop on a manual clock, for tests: time moves only when the test advances it, and queued
// work runs when the test drains it. The thread that drives it counts as the main thread.
class ManualRunLoop : public RunLoop {
public:
    TimerRef scheduledTimer(double interval, bool repeats, TimerBlock block) override;
    void runAfter(double delay, std::function<void()> work) override;
    void runSoon(std::function<void()> work) override;
    double now() const override;

    // Moves the clock forward, firing every timer that falls due, in time order, and draining queued work.
    void advance(double seconds);
    // Runs the queued work (including work queued while running); returns how many items ran.
    int drain();
    // Waits (real time, bounded) until work is queued from another thread, then drains it. For tasks.
    bool waitAndDrain(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Drains repeatedly until `done` holds or the real-time timeout passes.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    int pendingTimers() const;

private:
    class ManualTimer;
    void schedule(const std::shared_ptr<ManualTimer>& timer, double at);

    double now_ = 0;
    std::uint64_t sequence_ = 0;
    std::multimap<std::pair<double, std::uint64_t>, std::shared_ptr<ManualTimer>> timers_;
    mutable std::mutex queueMutex_;
    std::condition_variable queued_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace swisky
