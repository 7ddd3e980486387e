#pragma once

#include <functional>
#include <memory>

#include "platform/WorkspaceBackend.h"
#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/X11InputBatch.h"

namespace swisky {

// The window server on X11: the window manager's stacking list, synthesised input through XTest, the
// event tap through XInput 2 raw events and the pointer through XQueryPointer.
class X11WindowServer final : public WindowServerBackend {
public:
    // firstScreenHeight turns the pointer's top-left coordinates into bottom-left ones; without it the
    // root window's height is used.
    explicit X11WindowServer(std::unique_ptr<X11Connection> connection,
                             std::function<double()> firstScreenHeight = nullptr);

    std::optional<ValueList> windowList() override;
    void post(const CGEvent& event) override;
    CFMachPortRef createEventTap(CGEventMask mask, CGEventTapCallBack callback) override;
    CGPoint mouseLocation() override;

private:
    ValueDict windowInfo(const X11ClientWindow& window, double rootHeight) const;

    std::unique_ptr<X11Connection> connection_;
    std::function<double()> firstScreenHeight_;
    X11InputBatch batch_;  // after the connection: sends what it holds back when destroyed
};

// The layer a window is listed on: notification windows have their own, docks at the top share the
// status layer, docks elsewhere sit on the Dock's layer below it, everything else is a normal window.
int windowLayerOf(const X11ClientWindow& window, double rootHeight);

}  // namespace swisky
