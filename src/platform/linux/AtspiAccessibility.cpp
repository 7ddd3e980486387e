#include "platform/linux/AtspiAccessibility.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include <QDBusArgument>

#include "platform/Platform.h"
#include "platform/RunLoop.h"
#include "platform/linux/AtspiElement.h"
#include "platform/linux/AtspiLayoutPrompt.h"
#include "platform/linux/AtspiMatchRule.h"
#include "platform/linux/AtspiNodeAttributes.h"
#include "platform/linux/AtspiReply.h"
#include "platform/linux/AtspiRoles.h"
#include "platform/linux/AtspiSnapshotBuilder.h"
#include "platform/linux/AtspiTrustWatcher.h"
#include "platform/linux/X11Connection.h"

namespace swisky {

namespace {

using F = AtspiField;
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kAccessibilityNotification = "com.apple.accessibility.api";
constexpr int kMaxLiveRounds = 4;
constexpr int kMaxMenuBarDepth = 8;

bool isWindowRole(std::uint32_t role) {
    return role == atspiRole::frame || role == atspiRole::window || role == atspiRole::dialog ||
           role == atspiRole::alert;
}

bool isShowing(std::uint64_t states) { return atspiState::has(states, atspiState::showing); }

void postAccessibilityNotification() {
    RunLoop::main().runSoon(
        [] { Platform::current().workspace().postDistributedNotification(kAccessibilityNotification); });
}

// Whether reading these attributes reads an element's children.
bool readsSubtree(const std::vector<std::string>& attributes) {
    constexpr AtspiFields kSubtree = fieldBit(AtspiField::children) | fieldBit(AtspiField::childStates);
    return std::any_of(attributes.begin(), attributes.end(),
                       [](const std::string& attribute) { return missingFields(AtspiNode{}, attribute) & kSubtree; });
}

double frameDistance(const CGRect& a, const CGRect& b) {
    return std::abs(a.origin.x - b.origin.x) + std::abs(a.origin.y - b.origin.y) +
           std::abs(a.size.width - b.size.width) + std::abs(a.size.height - b.size.height);
}

}  // namespace

AtspiAccessibility::AtspiAccessibility()
    : bus_(std::make_unique<AtspiBus>()), trust_(std::make_unique<AtspiTrustWatcher>()) {
    trust_->setChangeHandler(postAccessibilityNotification);
}

AtspiAccessibility::~AtspiAccessibility() = default;

void AtspiAccessibility::setTrustChangeHandler(std::function<void()> handler) {
    trust_->setChangeHandler(std::move(handler));
}

bool AtspiAccessibility::prepareFrontWindow(pid_t pid) {
    if (activeWindowPid() != pid) return true;
    if (!bus_->isConnected()) return false;
    auto app = bus_->applicationOfPid(pid);
    // An application busy starting is left alone: calls running out of time would count against it.
    if (!app || bus_->isStalled(app->bus)) return false;
    auto window = frontWindowOf(*app);
    return window && AtspiLayoutPrompt(*bus_, *window).promptWhenAnswered() > 0;
}

bool AtspiAccessibility::isProcessTrusted() { return trust_->isTrusted(); }

void AtspiAccessibility::promptForTrust() { trust_->promptForTrust(); }

X11Connection* AtspiAccessibility::x11() {
    std::call_once(x11Once_, [this] { x11_ = X11Connection::open(); });
    return x11_.get();
}

// ---- element references ------------------------------------------------------------------

AXUIElementRef AtspiAccessibility::systemWideElement() { return AtspiElement::systemWide(); }

AXUIElementRef AtspiAccessibility::applicationElement(pid_t pid) {
    if (auto app = bus_->applicationOfPid(pid)) return AtspiElement::make(*app);
    return AtspiElement::unregisteredApplication(pid);
}

std::optional<AtspiRef> AtspiAccessibility::applicationOf(const AtspiElement& element) {
    switch (element.kind()) {
        case AtspiElement::Kind::object:
            return element.isApplication() ? std::optional(element.ref()) : std::nullopt;
        case AtspiElement::Kind::unregisteredApplication:
            // The application may have registered since the reference was made.
            return bus_->applicationOfPid(element.pid());
        case AtspiElement::Kind::systemWide:
            return std::nullopt;
    }
    return std::nullopt;
}

// ---- reads ---------------------------------------------------------------------------------

AXError AtspiAccessibility::copyAttributeValue(const AXUIElementRef& element, std::string_view attribute,
                                               Value& value) {
    ValueList values;
    auto error = copyMultipleAttributeValues(element, {std::string(attribute)}, values);
    if (error != kAXErrorSuccess) return error;
    if (values.empty()) return kAXErrorFailure;
    if (auto slotError = values.front().asError()) {
        value = Value();
        return *slotError;
    }
    value = values.front();
    return kAXErrorSuccess;
}

AXError AtspiAccessibility::copyMultipleAttributeValues(const AXUIElementRef& element,
                                                        const std::vector<std::string>& attributes,
                                                        ValueList& values) {
    auto* atspi = atspiElementOf(element);
    if (!atspi) return kAXErrorIllegalArgument;
    if (!bus_->isConnected()) return kAXErrorCannotComplete;
    values.clear();
    if (atspi->kind() == AtspiElement::Kind::object && !atspi->isApplication())
        return objectAttributes(atspi->ref(), attributes, values);

    std::optional<AtspiRef> app;
    if (atspi->kind() != AtspiElement::Kind::systemWide) {
        app = applicationOf(*atspi);
        if (!app) return kAXErrorCannotComplete;
    }
    for (const auto& attribute : attributes) {
        Value value;
        auto error = app ? applicationAttribute(*app, attribute, value) : systemWideAttribute(attribute, value);
        if (error == kAXErrorInvalidUIElement) return error;
        if (error == kAXErrorSuccess && value.isNull()) error = kAXErrorNoValue;
        values.push_back(error == kAXErrorSuccess ? std::move(value) : Value(AXErrorPlaceholder{error}));
    }
    return kAXErrorSuccess;
}

AXError AtspiAccessibility::objectAttributes(const AtspiRef& ref, const std::vector<std::string>& attributes,
                                             ValueList& values) {
    AtspiNode node;
    node.ref = ref;
    bool fromSnapshot = false;
    auto snapshot = snapshotOf(ref, attributes);
    if (snapshot) {
        if (const auto* cached = snapshot->find(ref)) {
            node = *cached;
            fromSnapshot = true;
        }
    }
    // What the snapshot lacks is read live, all attributes' needs in one pipelined round at a time;
    // a snapshot that ran out of time answers from what it has.
    const bool framed = node.has(F::extents);
    if (!fromSnapshot || snapshot->complete) {
        AtspiFetcher fetcher(*bus_, roleNames_, livePatience());
        auto deadline = liveDeadline();
        for (int round = 0; round < kMaxLiveRounds; ++round) {
            AtspiFields missing = 0;
            for (const auto& attribute : attributes) missing |= missingFields(node, attribute);
            if (!missing) break;
            fetcher.fetch({{&node, missing}}, deadline);
        }
    }
    if (node.has(F::parent) && node.isTopLevel()) snapshots_.noteWindow(ref);
    // A frame read live is in the application's own system; the snapshot's are on the screen already.
    if (!framed && hasUsableExtents(node)) {
        if (auto offset = liveOffsetOf(ref, snapshot.get())) node.extents = movedBy(node.extents, *offset);
    }

    for (const auto& attribute : attributes) {
        Value value;
        bool handled = false;
        auto error = windowAttribute(ref, attribute, value, handled);
        if (!handled) {
            if (attribute == "AXSelectedTextRange") error = selectedTextRange(ref, value);
            else if (!missingFields(node, attribute)) error = nodeAttribute(node, attribute, value);
            else error = kAXErrorCannotComplete;
        }
        if (error == kAXErrorInvalidUIElement) return error;
        if (error == kAXErrorSuccess && value.isNull()) error = kAXErrorNoValue;
        values.push_back(error == kAXErrorSuccess ? std::move(value) : Value(AXErrorPlaceholder{error}));
    }
    return kAXErrorSuccess;
}

// Attributes that only windows have; `handled` stays false for every other attribute.
AXError AtspiAccessibility::windowAttribute(const AtspiRef& ref, std::string_view attribute, Value& value,
                                            bool& handled) {
    if (attribute != "AXFullScreen") return kAXErrorSuccess;
    handled = true;
    if (!snapshots_.isKnownWindow(ref)) return kAXErrorAttributeUnsupported;
    bool fullScreen = false;
    if (!xWindowOf(ref, &fullScreen)) return kAXErrorCannotComplete;
    value = fullScreen;
    return kAXErrorSuccess;
}

AXError AtspiAccessibility::selectedTextRange(const AtspiRef& ref, Value& value) {
    constexpr const char* kText = "org.a11y.atspi.Text";
    auto selections = bus_->call(ref, kText, "GetNSelections");
    if (auto error = AtspiBus::errorOf(selections); error != kAXErrorSuccess) return error;
    if (atspiReply::integer(selections).value_or(0) > 0) {
        auto selection = bus_->call(ref, kText, "GetSelection", {0});
        if (auto error = AtspiBus::errorOf(selection); error != kAXErrorSuccess) return error;
        auto arguments = selection.arguments();
        if (arguments.size() >= 2) {
            long start = arguments[0].toInt(), end = arguments[1].toInt();
            value = CFRange{std::min(start, end), std::abs(end - start)};
            return kAXErrorSuccess;
        }
    }
    auto caret = bus_->property(ref, kText, "CaretOffset");
    if (auto error = AtspiBus::errorOf(caret); error != kAXErrorSuccess) return error;
    auto offset = atspiReply::integer(caret);
    if (!offset || *offset < 0) return kAXErrorNoValue;
    value = CFRange{static_cast<long>(*offset), 0};
    return kAXErrorSuccess;
}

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
        auto window = frontWindowOf(app);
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
            if (attribute == "AXVisibleChildren" && !isShowing(node.states)) continue;
            windows.emplace_back(AtspiElement::make(node.ref));
        }
        value = Value(std::move(windows));
        return kAXErrorSuccess;
    }
    if (attribute == "AXMenuBar") {
        auto window = frontWindowOf(app);
        if (!window) return kAXErrorNoValue;
        auto snapshot = snapshotsEnabled_ ? gatherWindow(*window) : nullptr;
        // Breadth first: the window's own menu bar, not one deep inside some pane.
        std::deque<std::pair<AtspiRef, int>> queue{{*window, 0}};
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
                for (const auto& child : node.children) queue.emplace_back(child, depth + 1);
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
        if (auto slotError = values.front().asError()) return *slotError;
        value = values.front();
        return kAXErrorSuccess;
    }
    // No counterpart: "AXExtrasMenuBar", "AXEnhancedUserInterface", "AXManualAccessibility" ...
    return kAXErrorAttributeUnsupported;
}

AXError AtspiAccessibility::copyParameterizedAttributeValue(const AXUIElementRef& element,
                                                            std::string_view attribute, const Value& parameter,
                                                            Value& value) {
    auto* atspi = atspiElementOf(element);
    if (!atspi) return kAXErrorIllegalArgument;
    if (atspi->kind() != AtspiElement::Kind::object) return kAXErrorParameterizedAttributeUnsupported;
    if (attribute != "AXBoundsForRange") return kAXErrorParameterizedAttributeUnsupported;
    auto range = parameter.asRange();
    if (!range || range->location < 0 || range->length < 0) return kAXErrorIllegalArgument;
    constexpr const char* kText = "org.a11y.atspi.Text";
    const auto& ref = atspi->ref();
    auto start = static_cast<int>(range->location);
    auto end = static_cast<int>(range->location + range->length);
    const auto shift = liveOffsetOf(ref, snapshots_.find(ref).get()).value_or(CGPoint{0, 0});
    if (range->length > 0) {
        auto reply = bus_->call(ref, kText, "GetRangeExtents", {start, end, 0U});
        if (auto error = AtspiBus::errorOf(reply); error != kAXErrorSuccess) return error;
        auto extents = atspiReply::extents(reply);
        if (!extents) return kAXErrorCannotComplete;
        value = movedBy(*extents, shift);
        return kAXErrorSuccess;
    }
    // A caret: a zero-wide rectangle at the character it stands before (or after the last one).
    auto characterBox = [&](int offset) -> std::optional<CGRect> {
        auto reply = bus_->call(ref, kText, "GetCharacterExtents", {offset, 0U});
        if (AtspiBus::errorOf(reply) != kAXErrorSuccess) return std::nullopt;
        auto extents = atspiReply::extents(reply);
        if (extents) *extents = movedBy(*extents, shift);
        return extents;
    };
    auto box = characterBox(start);
    if (box && box->size.height > 0) {
        value = CGRectMake(box->origin.x, box->origin.y, 0, box->size.height);
        return kAXErrorSuccess;
    }
    if (start > 0) {
        if (auto before = characterBox(start - 1); before && before->size.height > 0) {
            value = CGRectMake(before->maxX(), before->origin.y, 0, before->size.height);
            return kAXErrorSuccess;
        }
    }
    return kAXErrorNoValue;
}

// ---- writes and actions --------------------------------------------------------------------

AXError AtspiAccessibility::setAttributeValue(const AXUIElementRef& element, std::string_view attribute,
                                              const Value& value) {
    auto* atspi = atspiElementOf(element);
    if (!atspi) return kAXErrorIllegalArgument;
    if (atspi->kind() != AtspiElement::Kind::object || atspi->isApplication())
        return kAXErrorAttributeUnsupported;  // "AXEnhancedUserInterface", "AXManualAccessibility"
    if (attribute != "AXFocused") return kAXErrorAttributeUnsupported;
    if (value.asBool() != true) return kAXErrorIllegalArgument;
    auto reply = bus_->call(atspi->ref(), "org.a11y.atspi.Component", "GrabFocus");
    snapshots_.invalidate(atspi->ref().bus);
    if (auto error = AtspiBus::errorOf(reply); error != kAXErrorSuccess) return error;
    return atspiReply::boolean(reply).value_or(false) ? kAXErrorSuccess : kAXErrorCannotComplete;
}

AXError AtspiAccessibility::performAction(const AXUIElementRef& element, std::string_view action) {
    auto* atspi = atspiElementOf(element);
    if (!atspi) return kAXErrorIllegalArgument;
    if (atspi->kind() != AtspiElement::Kind::object) return kAXErrorActionUnsupported;
    if (action != "AXPress") return kAXErrorActionUnsupported;
    auto reply = bus_->call(atspi->ref(), "org.a11y.atspi.Action", "DoAction", {0});
    snapshots_.invalidate(atspi->ref().bus);
    auto error = AtspiBus::errorOf(reply);
    if (error == kAXErrorAttributeUnsupported) return kAXErrorActionUnsupported;
    if (error != kAXErrorSuccess) return error;
    return atspiReply::boolean(reply).value_or(false) ? kAXErrorSuccess : kAXErrorActionUnsupported;
}

// ---- positions, processes, windows ---------------------------------------------------------

// Each object is asked in its application's own system: the window's offset, plus a seam's shift
// once the descent passes one.
AtspiRef AtspiAccessibility::descendToPoint(AtspiRef from, CGPoint point, CGPoint windowOffset, CGPoint shift) {
    auto seams = seamsOf(from.bus);
    for (int depth = 0; depth < kMaxHitTestDepth; ++depth) {
        auto reply = bus_->call(from, "org.a11y.atspi.Component", "GetAccessibleAtPoint",
                                {static_cast<int>(std::floor(point.x - shift.x)),
                                 static_cast<int>(std::floor(point.y - shift.y)), 0U});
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
        if (!isShowing(node.states) || !node.has(F::extents)) continue;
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
    std::optional<X11ClientWindow> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (auto& client : connection->clients()) {
        if (client.pid != pid || !client.viewable) continue;
        double distance = frameDistance(client.frame, *extents);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = client;
        }
    }
    if (!best) return std::nullopt;
    if (fullScreen) {
        // A full-screen window covers the whole screen without a frame.
        auto root = connection->rootSize();
        *fullScreen = best->frame.origin.x <= 0 && best->frame.origin.y <= 0 && best->frame.size.width >= root.width &&
                      best->frame.size.height >= root.height;
    }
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
    std::optional<X11ClientWindow> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (auto& client : connection->clients()) {
        if (client.pid != pid || !client.viewable) continue;
        double distance = std::abs(client.area.width() - reported.width()) + std::abs(client.area.height() - reported.height());
        bool better = distance < bestDistance || (distance == bestDistance && active && client.id == *active);
        if (!better) continue;
        bestDistance = distance;
        best = client;
    }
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

// The application's front window: the active one; else the showing window that matches the
// application's topmost X window (the active window is ours while Swisky shows its own panel);
// else the first showing window.
std::optional<AtspiRef> AtspiAccessibility::frontWindowOf(const AtspiRef& app) {
    auto topLevels = topLevelsOf(app);
    for (const auto& topLevel : topLevels) {
        if (atspiState::has(topLevel.node.states, atspiState::active)) return topLevel.node.ref;
    }
    std::vector<const AtspiNode*> showing;
    for (const auto& topLevel : topLevels) {
        const auto& node = topLevel.node;
        if (isShowing(node.states) && isWindowRole(node.role)) showing.push_back(&node);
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

// ---- snapshots -----------------------------------------------------------------------------

// A window's own facts (frame, role, title) are a few calls and are read live; its subtree is
// gathered in bulk when its children are read, which is where a walk starts.
AtspiSnapshotRef AtspiAccessibility::snapshotOf(const AtspiRef& ref, const std::vector<std::string>& attributes) {
    if (!snapshotsEnabled_) return nullptr;
    if (auto snapshot = snapshots_.find(ref)) return snapshot;
    if (snapshots_.isKnownWindow(ref) && readsSubtree(attributes)) return gatherWindow(ref);
    return nullptr;
}

AtspiSnapshotRef AtspiAccessibility::gatherWindow(const AtspiRef& window) {
    return snapshots_.snapshotOfWindow(window, [&] {
        AtspiSnapshotBuilder builder(*bus_, roleNames_, toolkitCacheEnabled_);
        builder.setPlacement([this](const AtspiRef& ref, const CGRect& reported) { return placementOf(ref, reported); });
        auto snapshot = builder.build(window, std::chrono::steady_clock::now() + kGatheringDeadline);
        if (snapshot) noteSeams(window.bus, snapshot->seams);
        return snapshot;
    });
}

}  // namespace swisky
