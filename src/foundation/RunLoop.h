#pragma once

#include <functional>
#include <memory>

namespace swisky {

// A timer on the main run loop. Handles stay valid to query after the timer ends.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;
    // Runs the block now; a one-shot timer is invalidated by it.
    virtual void fire() = 0;
};
using TimerRef = std::shared_ptr<Timer>;
using TimerBlock = std::function<void(Timer&)>;

// The main thread's run loop: timers, delayed and queued work. Everything runs on the main thread;
// runSoon may be called from any thread.
class RunLoop {
public:
    virtual ~RunLoop() = default;

    // Schedules a timer that fires after `interval` seconds (and again every interval when repeating).
    virtual TimerRef scheduledTimer(double interval, bool repeats, TimerBlock block) = 0;
    virtual void runAfter(double delay, std::function<void()> work) = 0;
    // Thread-safe: queues work for the main thread.
    virtual void runSoon(std::function<void()> work) = 0;
    // Seconds on the loop's clock.
    virtual double now() const = 0;

    static RunLoop& main();
    static void install(std::shared_ptr<RunLoop> runLoop);
};

}  // namespace swisky
