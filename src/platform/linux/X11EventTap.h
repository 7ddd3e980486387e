#pragma once

#include <memory>

#include "platform/Events.h"

namespace swisky {

// An event tap over XInput 2 raw events: pointer moves and scroll-wheel clicks of every device,
// read on a thread of its own and handed to the callback on the main run loop. It observes only: X
// delivers raw events besides the real ones, so the callback's answer cannot swallow an event.
class X11EventTap final : public EventTap {
public:
    // Null when there is no display or the server lacks XInput 2.
    static std::shared_ptr<X11EventTap> create(CGEventMask mask, CGEventTapCallBack callback);
    ~X11EventTap() override;

    void setEnabled(bool enabled) override;
    bool isEnabled() const override;

    struct State;

private:
    explicit X11EventTap(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

}  // namespace swisky
