#pragma once

#include "foundation/RunLoop.h"

namespace swisky {

// The run loop on Qt's main event loop (QCoreApplication must exist).
class QtRunLoop : public RunLoop {
public:
    TimerRef scheduledTimer(double interval, bool repeats, TimerBlock block) override;
    void runAfter(double delay, std::function<void()> work) override;
    void runSoon(std::function<void()> work) override;
    double now() const override;
};

}  // namespace swisky
