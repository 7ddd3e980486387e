#include "platform/linux/AtspiAccessibility.h"

#include <algorithm>
#include <thread>

#include "platform/Platform.h"
#include "foundation/RunLoop.h"
#include "platform/linux/atspi/AtspiElement.h"
#include "platform/linux/atspi/AtspiLayoutPrompt.h"
#include "platform/linux/atspi/AtspiNodeAttributes.h"
#include "platform/linux/atspi/AtspiReply.h"
#include "platform/linux/atspi/AtspiRoles.h"
#include "platform/linux/atspi/AtspiSnapshotBuilder.h"
#include "platform/linux/atspi/AtspiTrustWatcher.h"
#include "platform/linux/x11/X11Connection.h"

namespace swisky {

namespace {

using F = AtspiField;
constexpr const char* kAccessibilityNotification = "com.apple.accessibility.api";
constexpr int kMaxLiveRounds = 4;
// A page still to come is read again this long after; a reading of a browser's window (0.1-0.5 s
// with its page, under load) is begun only with this much time left.
constexpr std::chrono::milliseconds kPageWait{50};
constexpr std::chrono::milliseconds kPageReading{400};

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

}  // namespace

AtspiAccessibility::AtspiAccessibility()
    : bus_(std::make_unique<AtspiBus>()), trust_(std::make_unique<AtspiTrustWatcher>()) {
    trust_->setChangeHandler(postAccessibilityNotification);
    bus_->setNewBusHandler([this] { forgetTheOldBus(); });
}

// Everything here is keyed by the applications' unique names, which a new bus gives out afresh.
void AtspiAccessibility::forgetTheOldBus() {
    snapshots_.forgetAll();
    frontWindows_.clear();
    roleNames_.clear();
    std::lock_guard lock(offsetsMutex_);
    windowOffsets_.clear();
    seams_.clear();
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
    auto window = readFrontWindow(*app);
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
    return readSlot(values.front(), value);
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
        values.push_back(slotOf(error, std::move(value)));
    }
    return kAXErrorSuccess;
}

AXError AtspiAccessibility::objectAttributes(const AtspiRef& ref, const std::vector<std::string>& attributes,
                                             ValueList& values) {
    if (knownWindowAttributes(ref, attributes, values)) return kAXErrorSuccess;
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
    bool readLive = false;
    if (!fromSnapshot || snapshot->complete) {
        AtspiFetcher fetcher(*bus_, roleNames_, livePatience());
        auto deadline = liveDeadline();
        for (int round = 0; round < kMaxLiveRounds; ++round) {
            AtspiFields missing = 0;
            for (const auto& attribute : attributes) missing |= missingFields(node, attribute);
            if (!missing) break;
            readLive = true;
            fetcher.fetch({{&node, missing}}, deadline);
        }
    }
    // A read that the reads' deadline cut short is no answer at all: its half (a role without a
    // frame) would make an element where there is none.
    if (readLive && ReadDeadline::hasPassed()) return kAXErrorCannotComplete;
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
        values.push_back(slotOf(error, std::move(value)));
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

// ---- snapshots -----------------------------------------------------------------------------

// A window's own facts (frame, role, title) are a few calls and are read live; its subtree is
// gathered in bulk when its children are read, which is where a walk starts.
AtspiSnapshotRef AtspiAccessibility::snapshotOf(const AtspiRef& ref, const std::vector<std::string>& attributes) {
    if (!snapshotsEnabled_) return nullptr;
    if (auto snapshot = snapshots_.find(ref)) return snapshot;
    if (snapshots_.isKnownWindow(ref) && readsSubtree(attributes)) return gatherWindow(ref);
    return nullptr;
}

// Bounded by the gathering's deadline where the reads have one (the gathering's live reads share it).
AtspiSnapshotRef AtspiAccessibility::gatherWindow(const AtspiRef& window) {
    const auto deadline = ReadDeadline::earliest(std::chrono::steady_clock::now() + kGatheringDeadline);
    return snapshots_.snapshotOfWindow(window, [&]() -> AtspiSnapshotRef {
        if (std::chrono::steady_clock::now() >= deadline) return nullptr;  // nothing is asked any more
        auto snapshot = buildSnapshot(window, deadline);
        // A browser just started may show its page before the page is on the bus: the window is read
        // again, a moment later, while a reading still fits in the time left. A page gathered before
        // is there, whatever it shows.
        while (snapshot && isPageToCome(snapshot->nodes, bus_->toolkitRules(window.bus), heldPages_) &&
               std::chrono::steady_clock::now() + kPageWait + kPageReading < deadline) {
            std::this_thread::sleep_for(kPageWait);
            snapshot = buildSnapshot(window, deadline);
        }
        if (!snapshot) return snapshot;
        noteSeams(window.bus, snapshot->seams);
        heldPages_.note(snapshot->nodes);
        return snapshot;
    }, deadline);
}

AtspiSnapshotRef AtspiAccessibility::buildSnapshot(const AtspiRef& window, AtspiDeadline deadline) {
    AtspiSnapshotBuilder builder(*bus_, roleNames_, toolkitCacheEnabled_);
    builder.setPlacement([this](const AtspiRef& ref, const CGRect& reported) { return placementOf(ref, reported); });
    builder.setHeldPages(&heldPages_);
    return builder.build(window, deadline);
}

}  // namespace swisky
