#include <algorithm>
#include <mutex>

#include "platform/WindowList.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimPanel.h"

// The in-memory desktop's side of our own panels: their entries in the window list and the key panel.

namespace swisky {

namespace {

std::int64_t entryNumber(const Value& entry) { return entry.valueForKey(kCGWindowNumber).asInteger().value_or(-1); }

std::int64_t entryLayer(const Value& entry) { return entry.valueForKey(kCGWindowLayer).asInteger().value_or(0); }

ValueList::iterator findEntry(ValueList& list, std::int64_t number) {
    return std::find_if(list.begin(), list.end(), [&](const Value& entry) { return entryNumber(entry) == number; });
}

}  // namespace

std::unique_ptr<Panel> SimDesktop::createPanel() {
    std::unique_lock lock(mutex_);
    auto panel = std::make_unique<SimPanel>(weak_from_this(), nextPanelNumber_++);
    panels_.push_back(panel.get());
    return panel;
}

void SimDesktop::setOwnProcessIdentifier(pid_t pid) {
    std::unique_lock lock(mutex_);
    ownPID_ = pid;
}

pid_t SimDesktop::ownProcessIdentifier() const {
    std::shared_lock lock(mutex_);
    return ownPID_;
}

Panel* SimDesktop::panel(CGWindowID windowNumber) const {
    std::shared_lock lock(mutex_);
    auto it = std::find_if(panels_.begin(), panels_.end(),
                           [&](Panel* panel) { return panel->windowNumber() == windowNumber; });
    return it == panels_.end() ? nullptr : *it;
}

ValueDict SimDesktop::panelEntry(const Panel& panel) const {
    CGRect frame = panel.frame();
    // The window list is top-left origin.
    CGRect bounds = CGRectMake(frame.minX(), firstScreenHeight() - frame.maxY(), frame.width(), frame.height());
    return {{kCGWindowNumber, static_cast<std::int64_t>(panel.windowNumber())},
            {kCGWindowOwnerPID, static_cast<std::int64_t>(ownPID_)},
            {kCGWindowOwnerName, std::string("Swisky")},
            {kCGWindowBounds, windowBoundsDictionary(bounds)},
            {kCGWindowLayer, static_cast<std::int64_t>(panel.level())},
            {kCGWindowAlpha, panel.alphaValue()}};
}

// Windows stay sorted by level. Front of its level: in front of the first window of the same or
// a lower layer. Below a window of its own level: right behind it; below a window of a lower level
// (or an unknown one, or 0): behind every window of its level; below one of a higher level: in
// front of its level. Below itself: where it is.
void SimDesktop::placePanel(const Panel& panel, PanelPlace place, CGWindowID relativeTo) {
    std::unique_lock lock(mutex_);
    if (!windowList_) return;
    ValueList& list = *windowList_;
    const std::int64_t level = panel.level();
    auto own = findEntry(list, panel.windowNumber());
    if (place == PanelPlace::below && relativeTo == panel.windowNumber() && own != list.end()) return;
    if (own != list.end()) list.erase(own);

    auto frontOfLevel = [&] {
        return std::find_if(list.begin(), list.end(), [&](const Value& e) { return entryLayer(e) <= level; });
    };
    auto backOfLevel = [&] {
        return std::find_if(list.begin(), list.end(), [&](const Value& e) { return entryLayer(e) < level; });
    };
    auto at = frontOfLevel();
    if (place == PanelPlace::below) {
        auto relative = findEntry(list, relativeTo);
        if (relative == list.end() || entryLayer(*relative) < level) at = backOfLevel();
        else if (entryLayer(*relative) == level) at = std::next(relative);
    }
    list.insert(at, Value(panelEntry(panel)));
}

void SimDesktop::updatePanelEntry(const Panel& panel) {
    std::unique_lock lock(mutex_);
    if (!windowList_) return;
    if (auto it = findEntry(*windowList_, panel.windowNumber()); it != windowList_->end())
        *it = Value(panelEntry(panel));
}

void SimDesktop::removePanelEntry(CGWindowID number) {
    std::unique_lock lock(mutex_);
    eraseWindowEntry(number);
}

void SimDesktop::eraseWindowEntry(CGWindowID number) {
    if (!windowList_) return;
    if (auto it = findEntry(*windowList_, number); it != windowList_->end()) windowList_->erase(it);
}

void SimDesktop::makeKeyPanel(Panel* panel) {
    Panel* previous = nullptr;
    {
        std::unique_lock lock(mutex_);
        previous = keyPanel_;
        keyPanel_ = panel;
    }
    if (previous && previous != panel) previous->resignKey();
}

void SimDesktop::resignKeyPanel() {
    Panel* previous = nullptr;
    {
        std::unique_lock lock(mutex_);
        std::swap(previous, keyPanel_);
    }
    if (previous) previous->resignKey();
}

void SimDesktop::forgetPanel(Panel* panel) {
    std::unique_lock lock(mutex_);
    if (keyPanel_ == panel) keyPanel_ = nullptr;
    panels_.erase(std::remove(panels_.begin(), panels_.end(), panel), panels_.end());
    eraseWindowEntry(panel->windowNumber());
}

}  // namespace swisky
