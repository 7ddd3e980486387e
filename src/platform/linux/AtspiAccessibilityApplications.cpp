#include "platform/linux/AtspiAccessibility.h"

#include <deque>
#include <limits>
#include <unordered_set>

#include "platform/linux/atspi/AtspiElement.h"
#include "platform/linux/atspi/AtspiMatchRule.h"
#include "platform/linux/atspi/AtspiReply.h"
#include "platform/linux/atspi/AtspiRoles.h"
#include "platform/linux/atspi/AtspiSnapshotBuilder.h"
#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/X11WindowMatch.h"

// The system-wide element and applications: their attributes, their windows and which one is in front.

namespace swisky {

namespace {

using F = AtspiField;
constexpr int kMaxMenuBarDepth = 8;

bool isWindowRole(std::uint32_t role) {
    return role == atspiRole::frame || role == atspiRole::window || role == atspiRole::dialog ||
           role == atspiRole::alert;
}

}  // namespace

AXError AtspiAccessibility::systemWideAttribute(std::string_view attribute, Value& value) {
    if (attribute == "AXFocusedApplication" || attribute == "AXFocusedUIElement") {
        auto pid = activeWindowPid();
        if (!pid) return kAXErrorNoValue;
        auto app = bus_->applicationOfPid(*pid);
        if (attribute == "AXFocusedUIElement") {
            if (!app) return kAXErrorNoValue;
            return applicationAttribute(*app, attribute, value);
        }
        value = app ? AtspiElement::make(*app) : AtspiElement::unregisteredApplication(*pid);
        return kAXErrorSuccess;
    }
    return kAXErrorAttributeUnsupported;
}

AXError AtspiAccessibility::applicationAttribute(const AtspiRef& app, std::string_view attribute, Value& value) {
    if (attribute == "AXFocusedWindow" || attribute == "AXMainWindow") {
        // Only the reference: the window's subtree is gathered once someone reads its children.
        auto window = knownFrontWindow(app);
        // A window not read in the background yet (the read has just been asked for).
        if (!window && KnownAnswersOnly::active()) return kAXErrorCannotComplete;
        if (!window) window = frontWindowOf(app);
        if (!window) return kAXErrorNoValue;
        value = AtspiElement::make(*window);
        return kAXErrorSuccess;
    }
    if (attribute == "AXWindows" || attribute == "AXChildren" || attribute == "AXVisibleChildren") {
        auto topLevels = topLevelsOf(app);
        ValueList windows;
        for (const auto& topLevel : topLevels) {
            const auto& node = topLevel.node;
            if (attribute == "AXWindows" && !isWindowRole(node.role)) continue;
            if (attribute == "AXVisibleChildren" && !node.isShowing()) continue;
            windows.emplace_back(AtspiElement::make(node.ref));
        }
        value = Value(std::move(windows));
        return kAXErrorSuccess;
    }
    if (attribute == "AXMenuBar") {
        auto window = frontWindowOf(app);
        if (!window) return kAXErrorNoValue;
        auto snapshot = snapshotsEnabled_ ? gatherWindow(*window) : nullptr;
        // Breadth first: the window's own menu bar, not one deep inside some pane. Each element is
        // queued once, however often the tree lists it.
        std::deque<std::pair<AtspiRef, int>> queue{{*window, 0}};
        std::unordered_set<AtspiRef, AtspiRefHash> queued{*window};
        AtspiFetcher fetcher(*bus_, roleNames_, livePatience());
        // Nodes the snapshot lacks are read live: one deadline for the whole search, not one per node.
        auto deadline = std::chrono::steady_clock::now() + kGatheringDeadline;
        std::size_t visited = 0;
        while (!queue.empty() && visited++ < AtspiSnapshotBuilder::kMaxNodes) {
            auto [ref, depth] = queue.front();
            queue.pop_front();
            AtspiNode node;
            if (const auto* cached = snapshot ? snapshot->find(ref) : nullptr) node = *cached;
            node.ref = ref;
            fetcher.fetch({{&node, fieldBit(F::role) | fieldBit(F::children)}}, deadline);
            if (node.role == atspiRole::menuBar) {
                value = AtspiElement::make(ref);
                return kAXErrorSuccess;
            }
            if (depth < kMaxMenuBarDepth)
                for (const auto& child : node.children)
                    if (queued.insert(child).second) queue.emplace_back(child, depth + 1);
        }
        return kAXErrorNoValue;
    }
    if (attribute == "AXFocusedUIElement") {
        auto window = frontWindowOf(app);
        if (!window) return kAXErrorNoValue;
        if (auto focused = focusedDescendantOf(*window)) {
            if (focused->isNull()) return kAXErrorNoValue;
            value = AtspiElement::make(*focused);
            return kAXErrorSuccess;
        }
        auto snapshot = gatherWindow(*window);
        if (!snapshot) return kAXErrorCannotComplete;
        for (const auto& [ref, node] : snapshot->nodes) {
            if (atspiState::has(node.states, atspiState::focused)) {
                value = AtspiElement::make(ref);
                return kAXErrorSuccess;
            }
        }
        return kAXErrorNoValue;
    }
    if (attribute == "AXRole") {
        value = "AXApplication";
        return kAXErrorSuccess;
    }
    if (attribute == "AXTitle" || attribute == "AXRoleDescription" || attribute == "AXParent") {
        ValueList values;
        auto error = objectAttributes(app, {std::string(attribute)}, values);
        if (error != kAXErrorSuccess) return error;
        return readSlot(values.front(), value);
    }
    // No counterpart: "AXExtrasMenuBar", "AXEnhancedUserInterface", "AXManualAccessibility" ...
    return kAXErrorAttributeUnsupported;
}

std::vector<AtspiAccessibility::TopLevel> AtspiAccessibility::topLevelsOf(const AtspiRef& app) {
    AtspiNode root;
    root.ref = app;
    AtspiFetcher fetcher(*bus_, roleNames_, livePatience());
    fetcher.fetch({{&root, fieldBit(F::children)}}, liveDeadline());
    std::vector<TopLevel> topLevels(root.children.size());
    std::vector<AtspiFetcher::Request> requests;
    for (std::size_t i = 0; i < root.children.size(); ++i) {
        auto& node = topLevels[i].node;
        node.ref = root.children[i];
        node.parent = app;
        node.set(F::parent);
        requests.push_back({&node, fieldBit(F::role) | fieldBit(F::states) | fieldBit(F::extents)});
    }
    fetcher.fetch(requests, liveDeadline());
    for (const auto& topLevel : topLevels) snapshots_.noteWindow(topLevel.node.ref);
    return topLevels;
}

// A toolkit scaling its windows by a factor of its own (Qt's QT_SCALE_FACTOR, GTK 3's GDK_SCALE) reports
// frames before scaling: the factor is measured from the showing top levels against the process's X
// windows, and the top levels' frames are brought to it.
void AtspiAccessibility::measureFrameScale(const AtspiRef& app, std::vector<TopLevel>& topLevels) {
    auto* connection = x11();
    auto pid = bus_->pidOf(app.bus);
    if (!connection || !pid) return;
    const double current = bus_->frameScale(app.bus);
    std::vector<CGRect> reported;
    for (const auto& topLevel : topLevels)
        if (topLevel.node.isShowing() && hasUsableExtents(topLevel.node))
            reported.push_back(scaledBy(topLevel.node.extents, 1 / current));
    if (reported.empty()) return;
    std::vector<CGRect> areas;
    for (const auto& client : connection->clients())
        if (client.pid == pid && client.viewable) areas.push_back(client.area);
    const double scale = frameScale(reported, areas).value_or(1.0);
    if (scale == current) return;
    bus_->setFrameScale(app.bus, scale);
    for (auto& topLevel : topLevels) topLevel.node.extents = scaledBy(scaledBy(topLevel.node.extents, 1 / current), scale);
}

// The application's front window: the active one; else the showing window that matches the
// application's topmost X window (the active window is ours while Swisky shows its own panel);
// else the first showing window.
std::optional<AtspiRef> AtspiAccessibility::frontWindowOf(const AtspiRef& app) {
    auto topLevels = topLevelsOf(app);
    measureFrameScale(app, topLevels);
    for (const auto& topLevel : topLevels) {
        if (atspiState::has(topLevel.node.states, atspiState::active)) return topLevel.node.ref;
    }
    std::vector<const AtspiNode*> showing;
    for (const auto& topLevel : topLevels) {
        const auto& node = topLevel.node;
        if (node.isShowing() && isWindowRole(node.role)) showing.push_back(&node);
    }
    if (showing.empty()) return std::nullopt;
    auto* connection = x11();
    auto pid = bus_->pidOf(app.bus);
    if (connection && pid && showing.size() > 1) {
        auto clients = connection->stackedClients();
        for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
            if (it->pid != pid || !it->viewable) continue;
            const AtspiNode* nearest = nullptr;
            double nearestDistance = std::numeric_limits<double>::infinity();
            for (const auto* node : showing) {
                if (!node->has(F::extents)) continue;
                double distance = frameDistance(it->frame, node->extents);
                if (distance < nearestDistance) {
                    nearestDistance = distance;
                    nearest = node;
                }
            }
            if (nearest) return nearest->ref;
            break;
        }
    }
    return showing.front()->ref;
}

// The focused element inside a window with one Collection query, the way a caret placement asks
// for it on the main thread; a null reference when nothing is focused, nothing when the toolkit
// does not answer the query.
std::optional<AtspiRef> AtspiAccessibility::focusedDescendantOf(const AtspiRef& window) {
    auto reply = bus_->call(window, "org.a11y.atspi.Collection", "GetMatches",
                            {atspiStateMatchRule({atspiState::focused}), kAtspiCanonicalOrder, 1, true});
    if (AtspiBus::errorOf(reply) != kAXErrorSuccess) return std::nullopt;
    auto matches = atspiReply::refList(reply);
    return matches.empty() ? AtspiRef{} : matches.front();
}

}  // namespace swisky
