#include "platform/linux/x11/X11WindowServer.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/WindowList.h"
#include "platform/linux/x11/X11EventTap.h"

namespace swisky {

int windowLayerOf(const X11ClientWindow& window, double rootHeight) {
    if (window.notification) return kNotificationWindowLayer;
    if (!window.dock) return 0;
    bool atTop = window.frame.midY() < rootHeight / 2;
    return atTop ? kCGStatusWindowLevel : kCGDockWindowLevel;
}

X11WindowServer::X11WindowServer(std::unique_ptr<X11Connection> connection, std::function<double()> firstScreenHeight)
    : connection_(std::move(connection)),
      firstScreenHeight_(std::move(firstScreenHeight)),
      batch_([connection = connection_.get()](const std::vector<X11FakeInput>& input) {
          connection->sendWithHeldModifiersResolved(input);
      }) {}

std::optional<ValueList> X11WindowServer::windowList() {
    if (!connection_) return std::nullopt;
    auto stacked = connection_->stackedClients();
    double rootHeight = connection_->rootSize().height;
    ValueList list;
    // Notification popups stand above every managed window.
    auto notifications = connection_->unmanagedNotifications();
    for (auto it = notifications.rbegin(); it != notifications.rend(); ++it)
        list.emplace_back(windowInfo(*it, rootHeight));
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

// Two clicks in quick succession are a double click for the toolkit, as long as they reach the
// server as X11InputBatch writes them.
void X11WindowServer::post(const CGEvent& event) {
    if (!connection_) return;
    batch_.add(fakeInputOf(event));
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
