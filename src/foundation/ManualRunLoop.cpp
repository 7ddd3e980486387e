#include "foundation/ManualRunLoop.h"

namespace swisky {

class ManualRunLoop::ManualTimer : public Timer {
public:
    ManualTimer(double interval, bool repeats, TimerBlock block)
        : interval_(interval), repeats_(repeats), block_(std::move(block)) {}

    void invalidate() override {
        valid_ = false;
        block_ = nullptr;
    }
    bool isValid() const override { return valid_; }
    void fire() override {
        if (!valid_) return;
        auto block = block_;  // the block may invalidate (and so release) itself
        if (!repeats_) valid_ = false;
        if (block) block(*this);
        if (!repeats_) block_ = nullptr;
    }

    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }

private:
    double interval_;
    bool repeats_;
    bool valid_ = true;
    TimerBlock block_;
};

TimerRef ManualRunLoop::scheduledTimer(double interval, bool repeats, TimerBlock block) {
    auto timer = std::make_shared<ManualTimer>(interval, repeats, std::move(block));
    schedule(timer, now_ + interval);
    return timer;
}

void ManualRunLoop::schedule(const std::shared_ptr<ManualTimer>& timer, double at) {
    timers_.emplace(std::make_pair(at, sequence_++), timer);
}

void ManualRunLoop::runAfter(double delay, std::function<void()> work) {
    scheduledTimer(delay, false, [work = std::move(work)](Timer&) { work(); });
}

void ManualRunLoop::runSoon(std::function<void()> work) {
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(work));
    }
    queued_.notify_all();
}

double ManualRunLoop::now() const { return now_; }

int ManualRunLoop::drain() {
    int ran = 0;
    while (true) {
        std::function<void()> work;
        {
            std::lock_guard lock(queueMutex_);
            if (queue_.empty()) return ran;
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        work();
        ++ran;
    }
}

void ManualRunLoop::advance(double seconds) {
    const double end = now_ + seconds;
    drain();
    while (!timers_.empty() && timers_.begin()->first.first <= end + 1e-9) {
        auto it = timers_.begin();
        double at = it->first.first;
        auto timer = it->second;
        timers_.erase(it);
        if (!timer->isValid()) continue;
        now_ = std::max(now_, at);
        timer->fire();
        if (timer->isValid() && timer->repeats()) schedule(timer, at + std::max(timer->interval(), 1e-6));
        drain();
    }
    now_ = end;
    drain();
}

bool ManualRunLoop::waitAndDrain(std::chrono::milliseconds timeout) {
    {
        std::unique_lock lock(queueMutex_);
        if (!queued_.wait_for(lock, timeout, [&] { return !queue_.empty(); })) return false;
    }
    drain();
    return true;
}

bool ManualRunLoop::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    drain();
    while (!done()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        waitAndDrain(std::min(left, std::chrono::milliseconds(50)));
    }
    return true;
}

int ManualRunLoop::pendingTimers() const {
    int count = 0;
    for (auto& [at, timer] : timers_)
        if (timer->isValid()) ++count;
    return count;
}

}  // namespace swisky
