#pragma once

#include <memory>

#include "platform/Events.h"
#include "platform/linux/x11/X11ScrollGrab.h"

namespace swisky {

// An event tap over XInput 2 raw events: pointer moves and scroll-wheel clicks of every device,
// read on a thread of its own and handed to the callback on the main run loop. X delivers raw events
// besides the real ones, so the callback's answer cannot swallow an event: scrolls are kept from
// applications ahead of time instead, with a grab of the scroll buttons while the tap is told it
// swallows them and is enabled.
class X11EventTap final : public EventTap {
public:
    // Null when there is no display or the server lacks XInput 2.
    static std::shared_ptr<X11EventTap> create(CGEventMask mask, CGEventTapCallBack callback);
    ~X11EventTap() override;

    void setEnabled(bool enabled) override;
    bool isEnabled() const override;
    void setSwallowsScrollWheel(bool swallow) override;

    struct State;

private:
    explicit X11EventTap(std::shared_ptr<State> state);
    void updateScrollGrab();
    std::shared_ptr<State> state_;
    std::unique_ptr<X11ScrollGrab> scrollGrab_;
};

}  // namespace swisky
