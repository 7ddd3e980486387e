#include <mutex>

#include "platform/WindowList.h"
#include "platform/sim/SimDesktop.h"

// The in-memory desktop's window server: the window list, posted events, the pointer and event taps.

namespace swisky {

namespace {

bool isMouseEvent(CGEventType type) {
    return type >= CGEventType::leftMouseDown && type <= CGEventType::rightMouseDragged;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Staging: window server

void SimDesktop::addWindowInfo(const SimWindowInfo& window) {
    std::unique_lock lock(mutex_);
    std::string ownerName = window.ownerName;
    if (auto process = findProcess(window.ownerPID); ownerName.empty() && process && process->name)
        ownerName = *process->name;
    ValueDict entry{{kCGWindowNumber, static_cast<std::int64_t>(window.number)},
                    {kCGWindowOwnerPID, window.ownerPID},
                    {kCGWindowBounds, windowBoundsDictionary(window.bounds)},
                    {kCGWindowLayer, window.layer},
                    {kCGWindowAlpha, 1.0}};
    if (!ownerName.empty()) entry[kCGWindowOwnerName] = ownerName;
    if (!windowList_) windowList_ = ValueList{};
    windowList_->push_back(std::move(entry));
}

void SimDesktop::setWindowList(std::optional<ValueList> windows) {
    std::unique_lock lock(mutex_);
    windowList_ = std::move(windows);
}

std::vector<CGEvent> SimDesktop::postedEvents() const {
    std::shared_lock lock(mutex_);
    return postedEvents_;
}

void SimDesktop::clearPostedEvents() {
    std::unique_lock lock(mutex_);
    postedEvents_.clear();
}

void SimDesktop::setMouseLocation(CGPoint location) {
    std::unique_lock lock(mutex_);
    mouseLocation_ = location;
}

void SimDesktop::setEventTapCreationFails(bool fails) {
    std::unique_lock lock(mutex_);
    tapCreationFails_ = fails;
}

CGEventRef SimDesktop::deliverToTaps(CGEventRef event) {
    for (const auto& tap : liveTaps()) {
        if (!event) return nullptr;
        if (tap->observes(event->type)) event = tap->call(event->type, event);
    }
    return event;
}

void SimDesktop::timeOutTaps() {
    for (const auto& tap : liveTaps()) {
        if (!tap->isEnabled()) continue;
        tap->setEnabled(false);
        auto notice = std::make_shared<CGEvent>();
        notice->type = CGEventType::tapDisabledByTimeout;
        tap->call(notice->type, notice);
    }
}

std::size_t SimDesktop::liveTapCount() const {
    std::shared_lock lock(mutex_);
    std::size_t count = 0;
    for (const auto& weak : taps_) count += weak.expired() ? 0 : 1;
    return count;
}

// ---------------------------------------------------------------------------------------------
// WindowServerBackend

std::optional<ValueList> SimDesktop::windowList() {
    std::shared_lock lock(mutex_);
    return windowList_;
}

void SimDesktop::post(const CGEvent& event) {
    std::unique_lock lock(mutex_);
    postedEvents_.push_back(event);
    // Posted mouse events are top-left; the pointer is bottom-left.
    if (isMouseEvent(event.type)) mouseLocation_ = CGPoint{event.location.x, firstScreenHeight() - event.location.y};
}

CFMachPortRef SimDesktop::createEventTap(CGEventMask mask, CGEventTapCallBack callback) {
    std::unique_lock lock(mutex_);
    if (tapCreationFails_) return nullptr;
    auto tap = std::make_shared<SimEventTap>(mask, std::move(callback));
    std::erase_if(taps_, [](const auto& weak) { return weak.expired(); });
    taps_.push_back(tap);
    return tap;
}

CGPoint SimDesktop::mouseLocation() {
    std::shared_lock lock(mutex_);
    return mouseLocation_;
}

}  // namespace swisky
