#include "platform/linux/X11WindowServer.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/WindowList.h"
#include "platform/linux/EvdevKeyCodes.h"
#include "platform/linux/LinuxModifiers.h"
#include "platform/linux/X11EventTap.h"

namespace swisky {

namespace {

constexpr int kDockLayer = 20;
constexpr unsigned kButtonLeft = 1, kButtonRight = 3;

}  // namespace

int windowLayerOf(const X11ClientWindow& window, double rootHeight) {
    if (!window.dock) return 0;
    bool atTop = window.frame.midY() < rootHeight / 2;
    return atTop ? kCGStatusWindowLevel : kDockLayer;
}

X11WindowServer::X11WindowServer(std::unique_ptr<X11Connection> connection, std::function<double()> firstScreenHeight)
    : connection_(std::move(connection)), firstScreenHeight_(std::move(firstScreenHeight)) {}

std::optional<ValueList> X11WindowServer::windowList() {
    if (!connection_) return std::nullopt;
    auto stacked = connection_->stackedClients();
    double rootHeight = connection_->rootSize().height;
    ValueList list;
    // The stacking list runs bottom to top; the window list runs front to back.
    for (auto it = stacked.rbegin(); it != stacked.rend(); ++it)
        if (it->viewable && !it->desktop) list.emplace_back(windowInfo(*it, rootHeight));
    return list;
}

ValueDict X11WindowServer::windowInfo(const X11ClientWindow& window, double rootHeight) const {
    ValueDict info{
        {kCGWindowNumber, static_cast<long long>(window.id)},
        {kCGWindowLayer, windowLayerOf(window, rootHeight)},
        {kCGWindowBounds, windowBoundsDictionary(window.frame)},
        {kCGWindowAlpha, 1.0},
    };
    std::string owner = window.pid ? processName(*window.pid) : std::string();
    if (owner.empty()) owner = window.className;
    info.emplace(kCGWindowOwnerName, owner);
    if (window.pid) info.emplace(kCGWindowOwnerPID, static_cast<long long>(*window.pid));
    return info;
}

void X11WindowServer::post(const CGEvent& event) {
    if (!connection_) return;
    switch (event.type) {
        case CGEventType::mouseMoved:
        case CGEventType::leftMouseDragged:
        case CGEventType::rightMouseDragged:
        case CGEventType::leftMouseDown:
        case CGEventType::leftMouseUp:
        case CGEventType::rightMouseDown:
        case CGEventType::rightMouseUp: postMouse(event); break;
        case CGEventType::keyDown:
        case CGEventType::keyUp: postKey(event); break;
        default: return;  // nothing else is ever posted
    }
    connection_->flush();
}

// A button event also moves the pointer to its point first, as the platform's do. A double click
// needs nothing special: two clicks in quick succession are one for the toolkit.
void X11WindowServer::postMouse(const CGEvent& event) {
    connection_->fakeMotion(event.location);
    std::optional<std::pair<unsigned, bool>> button;
    switch (event.type) {
        case CGEventType::leftMouseDown: button = {kButtonLeft, true}; break;
        case CGEventType::leftMouseUp: button = {kButtonLeft, false}; break;
        case CGEventType::rightMouseDown: button = {kButtonRight, true}; break;
        case CGEventType::rightMouseUp: button = {kButtonRight, false}; break;
        default: return;
    }
    withModifiersOf(event.flags, [&] { connection_->fakeButton(button->first, button->second); });
}

// The button carries the event's flags, not whatever the user holds: held modifiers the flags
// lack are released for it (an Alt-click moves windows in many window managers) and pressed again
// after it, and modifiers the flags name are pressed for it.
void X11WindowServer::withModifiersOf(CGEventFlags flags, const std::function<void()>& post) {
    unsigned wanted = xStateOfEventFlags(flags), held = 0;
    std::vector<unsigned> released, pressed;
    for (auto [key, bit] : connection_->heldModifierKeys()) {
        held |= bit;
        if (wanted & bit) continue;
        connection_->fakeKey(key, false);
        released.push_back(key);
    }
    for (auto key : xModifierKeysOf(flags & eventFlagsOfXState(wanted & ~held))) {
        connection_->fakeKey(key, true);
        pressed.push_back(key);
    }
    post();
    for (auto it = pressed.rbegin(); it != pressed.rend(); ++it) connection_->fakeKey(*it, false);
    for (auto key : released) connection_->fakeKey(key, true);
}

// A key down presses the event's modifiers around the key and releases them again, so that a key
// up posted without flags never leaves a modifier held.
void X11WindowServer::postKey(const CGEvent& event) {
    auto key = xKeyCodeOfVirtualKey(event.keyCode);
    if (!key) return;
    if (event.type == CGEventType::keyUp) {
        connection_->fakeKey(*key, false);
        return;
    }
    auto modifiers = xModifierKeysOf(event.flags);
    for (auto modifier : modifiers) connection_->fakeKey(modifier, true);
    connection_->fakeKey(*key, true);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) connection_->fakeKey(*it, false);
}

CFMachPortRef X11WindowServer::createEventTap(CGEventMask mask, CGEventTapCallBack callback) {
    return X11EventTap::create(mask, std::move(callback));
}

CGPoint X11WindowServer::mouseLocation() {
    if (!connection_) return {};
    CGPoint topLeft = connection_->pointer();
    double height = firstScreenHeight_ ? firstScreenHeight_() : connection_->rootSize().height;
    return {topLeft.x, height - topLeft.y};
}

}  // namespace swisky
