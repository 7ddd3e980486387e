#include "platform/linux/x11/X11EventTap.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "foundation/RunLoop.h"
#include "platform/linux/x11/ReaderWakeUp.h"
#include "platform/linux/x11/X11RawEvents.h"

namespace swisky {

namespace {
constexpr int kScrollUp = 4, kScrollDown = 5, kScrollLeft = 6, kScrollRight = 7;
}  // namespace

// Shared between the reader thread and the deliveries queued on the main run loop, which may
// outlive the tap.
struct X11EventTap::State {
    CGEventMask mask = 0;
    CGEventTapCallBack callback;
    std::atomic<bool> enabled{true};
    std::atomic<bool> stop{false};
    ReaderWakeUp wakeUp;
    // Pointer moves are coalesced: at most one delivery is queued, and it reports the latest point.
    std::atomic<bool> motionQueued{false};
    std::mutex pointerMutex;
    CGPoint pointer;
    Display* display = nullptr;
    int xinputOpcode = 0;
    std::thread reader;

    bool wants(CGEventType type) const { return mask & CGEventMaskBit(type); }

    void deliver(const std::shared_ptr<State>& self, CGEventRef event) {
        RunLoop::main().runSoon([self, event] {
            if (event->type == CGEventType::mouseMoved) {
                self->motionQueued = false;
                std::lock_guard lock(self->pointerMutex);
                event->location = self->pointer;
            }
            if (self->enabled && !self->stop && self->callback) self->callback(event->type, event);
        });
    }

    CGPoint queryPointer() {
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned mask = 0;
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask);
        return {static_cast<double>(rootX), static_cast<double>(rootY)};
    }

    void onRawMotion(const std::shared_ptr<State>& self) {
        if (!wants(CGEventType::mouseMoved)) return;
        {
            auto point = queryPointer();
            std::lock_guard lock(pointerMutex);
            pointer = point;
        }
        if (motionQueued.exchange(true)) return;
        auto event = std::make_shared<CGEvent>();
        event->type = CGEventType::mouseMoved;
        deliver(self, event);
    }

    void onRawButton(const std::shared_ptr<State>& self, int button) {
        if (!wants(CGEventType::scrollWheel) || button < kScrollUp || button > kScrollRight) return;
        auto event = std::make_shared<CGEvent>();
        event->type = CGEventType::scrollWheel;
        event->location = queryPointer();
        if (button == kScrollUp) event->deltaY = 1;
        if (button == kScrollDown) event->deltaY = -1;
        if (button == kScrollLeft) event->deltaX = 1;
        if (button == kScrollRight) event->deltaX = -1;
        deliver(self, event);
    }

    void readEvents(const std::shared_ptr<State>& self) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            XGenericEventCookie* cookie = &event.xcookie;
            if (cookie->type != GenericEvent || cookie->extension != xinputOpcode) continue;
            if (!XGetEventData(display, cookie)) continue;
            if (cookie->evtype == XI_RawMotion) onRawMotion(self);
            if (cookie->evtype == XI_RawButtonPress)
                onRawButton(self, static_cast<XIRawEvent*>(cookie->data)->detail);
            XFreeEventData(display, cookie);
        }
    }

    static void run(const std::shared_ptr<State>& self) {
        int descriptor = ConnectionNumber(self->display);
        while (!self->stop) {
            self->readEvents(self);
            self->wakeUp.waitFor(descriptor);
        }
    }
};

std::shared_ptr<X11EventTap> X11EventTap::create(CGEventMask mask, CGEventTapCallBack callback) {
    int opcode = 0;
    Display* display = openRawEventsDisplay(2, {XI_RawMotion, XI_RawButtonPress}, opcode);
    if (!display) return nullptr;
    XSync(display, False);  // selected before we return: events posted after creation are seen

    auto state = std::make_shared<State>();
    state->mask = mask;
    state->callback = std::move(callback);
    state->display = display;
    state->xinputOpcode = opcode;
    state->reader = std::thread([state] { State::run(state); });
    return std::shared_ptr<X11EventTap>(new X11EventTap(state));
}

X11EventTap::X11EventTap(std::shared_ptr<State> state) : state_(std::move(state)) {}

X11EventTap::~X11EventTap() {
    scrollGrab_.reset();
    state_->stop = true;
    state_->wakeUp.wake();
    if (state_->reader.joinable()) state_->reader.join();
    XCloseDisplay(state_->display);
    state_->display = nullptr;
}

void X11EventTap::setEnabled(bool enabled) {
    state_->enabled = enabled;
    updateScrollGrab();
}

void X11EventTap::setSwallowsScrollWheel(bool swallow) {
    EventTap::setSwallowsScrollWheel(swallow);
    updateScrollGrab();
}

void X11EventTap::updateScrollGrab() {
    bool wanted = swallowsScrollWheel() && state_->enabled;
    if (wanted && !scrollGrab_) scrollGrab_ = X11ScrollGrab::open();
    if (scrollGrab_) scrollGrab_->hold(wanted);
}
bool X11EventTap::isEnabled() const { return state_->enabled; }

}  // namespace swisky
