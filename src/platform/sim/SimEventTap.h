#pragma once

#include <atomic>

#include "platform/Events.h"

namespace swisky {

// An event tap of the in-memory desktop; SimDesktop::deliverToTaps drives its callback.
class SimEventTap final : public EventTap {
public:
    SimEventTap(CGEventMask mask, CGEventTapCallBack callback) : mask_(mask), callback_(std::move(callback)) {}

    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool isEnabled() const override { return enabled_; }

    bool observes(CGEventType type) const {
        return enabled_ && static_cast<std::uint32_t>(type) < 64 && (mask_ & CGEventMaskBit(type)) != 0;
    }
    CGEventRef call(CGEventType type, const CGEventRef& event) const { return callback_(type, event); }

private:
    CGEventMask mask_;
    CGEventTapCallBack callback_;
    std::atomic<bool> enabled_{true};
};

}  // namespace swisky
