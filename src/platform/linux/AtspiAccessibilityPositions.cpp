#include "platform/linux/AtspiAccessibility.h"

#include <cmath>

#include "platform/linux/atspi/AtspiElement.h"
#include "platform/linux/atspi/AtspiReply.h"
#include "platform/linux/atspi/AtspiRoles.h"
#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/X11WindowMatch.h"

// Hit tests, the process and X window of an element, and where a window is on the screen.

namespace swisky {

namespace {

using F = AtspiField;

}  // namespace

// Each object is asked in its application's own system: the window's offset, plus a seam's shift
// once the descent passes one.
AtspiRef AtspiAccessibility::descendToPoint(AtspiRef from, CGPoint point, CGPoint windowOffset, CGPoint shift) {
    auto seams = seamsOf(from.bus);
    // The point in the toolkit's own pixels where it scales what it draws.
    const auto scale = bus_->frameScale(from.bus);
    for (int depth = 0; depth < kMaxHitTestDepth; ++depth) {
        auto reply = bus_->call(from, "org.a11y.atspi.Component", "GetAccessibleAtPoint",
                                {static_cast<int>(std::floor((point.x - shift.x) / scale)),
                                 static_cast<int>(std::floor((point.y - shift.y) / scale)), 0U});
        auto next = atspiReply::ref(reply);
        if (next.isNull() || next == from) break;
        for (const auto& seam : seams)
            if (seam.ref == next) shift = {windowOffset.x + seam.shift.x, windowOffset.y + seam.shift.y};
        from = next;
    }
    return from;
}

AXError AtspiAccessibility::elementAtPosition(const AXUIElementRef& element, float x, float y,
                                              AXUIElementRef& result) {
    auto* atspi = atspiElementOf(element);
    if (!atspi || !std::isfinite(x) || !std::isfinite(y)) return kAXErrorIllegalArgument;
    if (!bus_->isConnected()) return kAXErrorCannotComplete;
    std::optional<AtspiRef> app;
    switch (atspi->kind()) {
        case AtspiElement::Kind::object:
            if (!atspi->isApplication()) {
                const auto& ref = atspi->ref();
                auto snapshot = snapshots_.find(ref);
                auto windowOffset = windowOffsetOf(ref, snapshot.get()).value_or(CGPoint{0, 0});
                auto shift = liveOffsetOf(ref, snapshot.get()).value_or(CGPoint{0, 0});
                result = AtspiElement::make(descendToPoint(ref, {x, y}, windowOffset, shift));
                return kAXErrorSuccess;
            }
            app = atspi->ref();
            break;
        case AtspiElement::Kind::unregisteredApplication:
            app = bus_->applicationOfPid(atspi->pid());
            break;
        case AtspiElement::Kind::systemWide: {
            auto* connection = x11();
            if (!connection) return kAXErrorCannotComplete;
            auto clients = connection->stackedClients();
            for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
                if (!it->viewable || !it->pid || !CGRectContainsPoint(it->frame, {x, y})) continue;
                app = bus_->applicationOfPid(*it->pid);
                break;
            }
            break;
        }
    }
    if (!app) return kAXErrorNoValue;
    const AtspiNode* best = nullptr;
    CGPoint bestOffset{0, 0};
    auto topLevels = topLevelsOf(*app);
    auto offsets = windowOffsetsOf(app->bus);
    for (const auto& topLevel : topLevels) {
        const auto& node = topLevel.node;
        if (!node.isShowing() || !node.has(F::extents)) continue;
        CGPoint offset{0, 0};
        for (const auto& [window, windowOffset] : offsets)
            if (window == node.ref && windowOffset) offset = *windowOffset;
        if (!CGRectContainsPoint(movedBy(node.extents, offset), {x, y})) continue;
        if (!best || atspiState::has(node.states, atspiState::active)) {
            best = &node;
            bestOffset = offset;
        }
    }
    if (!best) return kAXErrorNoValue;
    result = AtspiElement::make(descendToPoint(best->ref, {x, y}, bestOffset, bestOffset));
    return kAXErrorSuccess;
}

AXError AtspiAccessibility::pidOf(const AXUIElementRef& element, pid_t& pid) {
    auto* atspi = atspiElementOf(element);
    if (!atspi) return kAXErrorIllegalArgument;
    switch (atspi->kind()) {
        case AtspiElement::Kind::unregisteredApplication:
            pid = atspi->pid();
            return kAXErrorSuccess;
        case AtspiElement::Kind::systemWide:
            return kAXErrorIllegalArgument;
        case AtspiElement::Kind::object:
            break;
    }
    auto found = bus_->pidOf(atspi->ref().bus);
    if (!found) return kAXErrorInvalidUIElement;
    pid = *found;
    return kAXErrorSuccess;
}

AXError AtspiAccessibility::windowOf(const AXUIElementRef& element, CGWindowID& window) {
    auto* atspi = atspiElementOf(element);
    if (!atspi || atspi->kind() != AtspiElement::Kind::object || atspi->isApplication()) return kAXErrorIllegalArgument;
    if (auto known = knownXWindow(atspi->ref())) {
        window = static_cast<CGWindowID>(*known);
        return kAXErrorSuccess;
    }
    auto topLevel = topLevelAncestorOf(atspi->ref());
    if (!topLevel) return kAXErrorCannotComplete;
    auto id = xWindowOf(*topLevel, nullptr);
    if (!id) return kAXErrorCannotComplete;
    window = static_cast<CGWindowID>(*id);
    return kAXErrorSuccess;
}

std::optional<pid_t> AtspiAccessibility::activeWindowPid() {
    auto* connection = x11();
    if (!connection) return std::nullopt;
    auto active = connection->activeWindow();
    if (!active) return std::nullopt;
    auto client = connection->client(*active);
    if (!client) return std::nullopt;
    return client->pid;
}

// The X window of a top-level accessible: among the application's windows, the one whose frame is
// nearest the accessible's extents (both include the window manager's frame).
std::optional<std::uint64_t> AtspiAccessibility::xWindowOf(const AtspiRef& window, bool* fullScreen) {
    auto* connection = x11();
    auto pid = bus_->pidOf(window.bus);
    auto extents = extentsOf(window);
    if (!connection || !pid || !extents) return std::nullopt;
    auto best = nearestClientWindow(connection->clients(), *pid, *extents);
    if (!best) return std::nullopt;
    if (fullScreen) *fullScreen = coversScreen(best->frame, connection->rootSize());
    return best->id;
}

// Where the X server has a top-level accessible's window: of the application's windows, the one
// nearest in size to what the accessible reports (its origin may be relative), the active one first
// among equals.
std::optional<WindowPlacement> AtspiAccessibility::placementOf(const AtspiRef& window, const CGRect& reported) {
    auto* connection = x11();
    auto pid = bus_->pidOf(window.bus);
    if (!connection || !pid) return std::nullopt;
    auto active = connection->activeWindow();
    auto best = nearestClientWindowInSize(connection->clients(), *pid, {reported.width(), reported.height()}, active);
    if (!best) return std::nullopt;
    return WindowPlacement{best->frame, best->area, best->toolkitMargins};
}

std::optional<CGRect> AtspiAccessibility::extentsOf(const AtspiRef& ref) {
    ValueList values;
    if (objectAttributes(ref, {"AXPosition", "AXSize"}, values) != kAXErrorSuccess) return std::nullopt;
    auto position = values[0].asPoint();
    auto size = values[1].asSize();
    if (!position || !size) return std::nullopt;
    return CGRect{*position, *size};
}

std::optional<AtspiRef> AtspiAccessibility::topLevelAncestorOf(const AtspiRef& ref) {
    AtspiRef current = ref;
    AtspiFetcher fetcher(*bus_, roleNames_, livePatience());
    for (int depth = 0; depth < kMaxAncestors; ++depth) {
        AtspiNode node;
        auto snapshot = snapshots_.find(current);
        if (const auto* cached = snapshot ? snapshot->find(current) : nullptr) node = *cached;
        node.ref = current;
        fetcher.fetch({{&node, fieldBit(F::parent)}}, liveDeadline());
        if (!node.has(F::parent) || node.isApplicationRoot() || node.parent.isNull()) return std::nullopt;
        if (node.isTopLevel()) return current;
        current = node.parent;
    }
    return std::nullopt;
}

}  // namespace swisky
