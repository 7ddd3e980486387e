#include "platform/linux/atspi/AtspiFetcher.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <bit>
#include <limits>
#include <map>
#include <set>

#include "platform/AccessibilityBackend.h"
#include "platform/linux/atspi/AtspiFrames.h"
#include "platform/linux/atspi/AtspiMatchRule.h"
#include "platform/linux/atspi/AtspiReply.h"
#include "platform/linux/atspi/AtspiRoles.h"
#include "platform/linux/atspi/AtspiShownTexts.h"

namespace swisky {

namespace {

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr int kMaxRounds = 4;

using F = AtspiField;

// Whether a field's prerequisites are in place (or can never be).
bool ready(const AtspiNode& node, AtspiField field) {
    switch (field) {
        case F::childStates:
            return node.settled(F::children);
        case F::parentRole:
            return node.settled(F::parent);
        case F::roleName:
            return node.settled(F::role);
        case F::localizedRole:
            return node.settled(F::role) && node.settled(F::roleName);
        case F::chosenItem:
            return node.settled(F::children);
        case F::chosenText:
            return node.settled(F::chosenItem);
        case F::textExtents:
            return node.settled(F::text);
        case F::pickedAtCentre:
            return node.settled(F::extents);
        default:
            return true;
    }
}

// A prerequisite that failed makes the dependent field fail the same way.
bool inheritFailure(AtspiNode& node, AtspiField field) {
    AtspiField prerequisite;
    switch (field) {
        case F::childStates:
            prerequisite = F::children;
            break;
        case F::parentRole:
            prerequisite = F::parent;
            break;
        case F::roleName:
        case F::localizedRole:
            prerequisite = F::role;
            break;
        case F::chosenItem:
            prerequisite = F::children;
            break;
        case F::chosenText:
            prerequisite = F::chosenItem;
            break;
        case F::textExtents:
            prerequisite = F::text;
            break;
        case F::pickedAtCentre:
            prerequisite = F::extents;
            break;
        default:
            return false;
    }
    if (node.has(prerequisite)) return false;
    node.fail(field, node.error(prerequisite));
    return true;
}

// The fields read with one call on the node itself, and the call.
struct DirectRead {
    AtspiField field;
    const char* interface;
    const char* member;
    bool isProperty;
};

constexpr DirectRead kDirectReads[] = {
    {F::role, kAccessible, "GetRole", false},
    {F::name, kAccessible, "Name", true},
    {F::description, kAccessible, "Description", true},
    {F::states, kAccessible, "GetState", false},
    {F::parent, kAccessible, "Parent", true},
    {F::childCount, kAccessible, "ChildCount", true},
    {F::children, kAccessible, "GetChildren", false},
    {F::extents, "org.a11y.atspi.Component", "GetExtents", false},
    {F::text, "org.a11y.atspi.Text", "GetText", false},
    {F::textExtents, "org.a11y.atspi.Text", "GetRangeExtents", false},
    {F::number, "org.a11y.atspi.Value", "CurrentValue", true},
    {F::identifier, kAccessible, "AccessibleId", true},
    {F::interfaces, kAccessible, "GetInterfaces", false},
    {F::showingChildren, "org.a11y.atspi.Collection", "GetMatches", false},
};

const DirectRead* directReadOf(AtspiField field) {
    for (const auto& read : kDirectReads)
        if (read.field == field) return &read;
    return nullptr;
}

// A direct read's call, with the arguments its method takes (a text up to `textEnd`).
AtspiWireCall directCall(const AtspiRef& ref, const DirectRead& read, std::int32_t textEnd) {
    if (read.isProperty) return std::move(AtspiWireCall(ref, "org.freedesktop.DBus.Properties", "Get").add(read.interface).add(read.member));
    AtspiWireCall call(ref, read.interface, read.member);
    switch (read.field) {
        case F::extents:
            call.add(0U);  // screen coordinates
            break;
        case F::text:
            call.add(0).add(textEnd);
            break;
        case F::textExtents:
            call.add(0).add(textEnd).add(0U);  // screen coordinates
            break;
        case F::showingChildren:
            // Direct children only (no traversal), in their order, at most as many as a list may hold.
            call.addStateMatchRule(atspiState::bit(atspiState::showing))
                .add(static_cast<std::uint32_t>(kAtspiCanonicalOrder))
                .add(static_cast<std::int32_t>(kMaxChildren))
                .add(false);
            break;
        default:
            break;
    }
    return call;
}

bool isTimeoutName(const std::string& name) {
    return name == "org.freedesktop.DBus.Error.NoReply" || name == "org.freedesktop.DBus.Error.Timeout" ||
           name == "org.freedesktop.DBus.Error.TimedOut";
}

// Where a toolkit marks only its windows SHOWING, what its controls say VISIBLE stands for it.
std::uint64_t statesAsShown(std::uint64_t states, const AtspiToolkitRules& rules) {
    if (rules.showingOnlyOnWindows && atspiState::has(states, atspiState::visible))
        states |= atspiState::bit(atspiState::showing);
    return states;
}

std::string boundedText(std::string utf8) {
    if (utf8.size() <= kMaxTextBytes) return utf8;
    auto cut = kMaxTextBytes;
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;  // whole characters only
    utf8.resize(cut);
    return utf8;
}

// Characters as the accessibility interfaces count them (code points), from well-formed UTF-8.
std::int32_t characterCount(const std::string& utf8) {
    auto count = std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    return static_cast<std::int32_t>(std::min<std::ptrdiff_t>(count, std::numeric_limits<std::int32_t>::max()));
}

std::string nameOf(std::string name, const AtspiToolkitRules& rules) {
    auto text = boundedText(std::move(name));
    if (rules.classNamesAsNames && isWidgetClassName(text)) text.clear();
    return text;
}

}  // namespace

bool AtspiRoleNames::find(const std::string& bus, std::uint32_t role, std::string& name) {
    std::lock_guard lock(mutex_);
    auto found = names_.find({bus, role});
    if (found == names_.end()) return false;
    name = found->second;
    return true;
}

void AtspiRoleNames::store(const std::string& bus, std::uint32_t role, std::string name) {
    std::lock_guard lock(mutex_);
    if (names_.size() >= kMaxNames) names_.clear();  // applications come and go in a long session
    names_[{bus, role}] = std::move(name);
}

void AtspiRoleNames::clear() {
    std::lock_guard lock(mutex_);
    names_.clear();
}

int millisecondsLeft(AtspiDeadline deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, std::numeric_limits<int>::max()));
}

// A live read on the main thread waits one call's timeout at most; elsewhere (a gathering's first
// reads, before its snapshot) a call may take the whole live deadline: an application on a loaded
// machine answers late but answers.
AtspiFetcher::Patience livePatience() {
    auto* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread() ? AtspiFetcher::Patience::call
                                                                             : AtspiFetcher::Patience::deadline;
}

// Within a gathering, its deadline holds for the live reads too.
AtspiDeadline liveDeadline() {
    return ReadDeadline::earliest(std::chrono::steady_clock::now() + std::chrono::milliseconds(2 * AtspiBus::kCallTimeoutMs));
}

int callTimeoutMs(AtspiDeadline deadline) { return millisecondsLeft(deadline); }

int AtspiFetcher::timeoutMs(AtspiDeadline deadline) const {
    int left = callTimeoutMs(deadline);
    return patience_ == Patience::deadline ? left : std::min(left, AtspiBus::kCallTimeoutMs);
}


namespace {

// The accessible's own properties that one GetAll answers together.
const AtspiFields kPropertyFields = fieldBits({F::name, F::description, F::childCount, F::identifier});

AtspiFields unsettledAmong(const AtspiNode& node, AtspiFields fields) {
    AtspiFields unsettled = 0;
    for (int f = 0; f < static_cast<int>(F::count); ++f) {
        auto bit = fieldBit(static_cast<AtspiField>(f));
        if ((fields & bit) && !node.settled(static_cast<AtspiField>(f))) unsettled |= bit;
    }
    return unsettled;
}

}  // namespace

AtspiFetcher::AtspiFetcher(AtspiBus& bus, AtspiRoleNames& roleNames, Patience patience)
    : bus_(bus), roleNames_(roleNames), patience_(patience) {}

AtspiFetcher::~AtspiFetcher() = default;

void AtspiFetcher::fetch(const std::vector<Request>& requests, AtspiDeadline deadline) {
    for (const auto& request : requests) start(request, deadline);
    while (!idle()) next(deadline);
    release();
}

void AtspiFetcher::start(const Request& request, AtspiDeadline deadline) {
    auto id = nextRequest_++;
    active_.emplace(id, Active{request});
    advance(id, deadline);
}

// Sends the request's next calls once the ones before are answered; done when nothing is left to
// ask, or after a few steps (a field whose prerequisite never comes).
void AtspiFetcher::advance(std::size_t id, AtspiDeadline deadline) {
    auto& active = active_.at(id);
    while (active.outstanding == 0) {
        if (active.rounds == kMaxRounds || !sendStep(id, deadline)) {
            finished_.push_back(id);
            return;
        }
    }
}

bool AtspiFetcher::sendStep(std::size_t id, AtspiDeadline deadline) {
    auto& active = active_.at(id);
    ++active.rounds;
    auto& node = *active.request.node;
    AtspiFields fields = active.request.fields;
    bool acted = false;
    // The role, and the role's name, are final only once the role name has had its say.
    if (fields & fieldBits({F::role, F::localizedRole})) fields |= fieldBit(F::roleName);
    // Two or more of the accessible's properties: one call for all of them, where it is safe.
    auto properties = unsettledAmong(node, fields & kPropertyFields);
    if (std::popcount(properties) >= 2 && !bus_.toolkitRules(node.ref.bus).crashesOnGetAll) {
        send(node, F::properties, deadline, id);
        fields &= ~kPropertyFields;
        acted = true;
    }
    for (int f = 0; f < static_cast<int>(F::count); ++f) {
        auto field = static_cast<AtspiField>(f);
        if (!(fields & fieldBit(field)) || node.settled(field) || !ready(node, field)) continue;
        acted = true;
        if (inheritFailure(node, field)) continue;
        send(node, field, deadline, id);
    }
    // Calls that could not be sent fail now, once the step has sent the rest.
    auto unsent = std::move(unsent_);
    unsent_.clear();
    for (auto& pending : unsent) receive(pending, nullptr);
    return acted;
}

std::vector<AtspiFetcher::Request> AtspiFetcher::next(AtspiDeadline deadline) {
    std::vector<Request> done;
    while (finished_.empty() && !inFlight_.empty()) awaitReplies(deadline);
    for (auto id : finished_) {
        done.push_back(active_.at(id).request);
        active_.erase(id);
    }
    finished_.clear();
    if (inFlight_.empty()) release();
    return done;
}

// Reads what has come on every connection with calls in flight, waiting for the first reply until the
// earliest call's time is up; calls whose time is up, or whose connection closed, fail.
void AtspiFetcher::awaitReplies(AtspiDeadline deadline) {
    auto isAnswered = [&](const auto& expiry) {
        auto wire = inFlight_.find(expiry.wire);
        return wire == inFlight_.end() || !wire->second.count(expiry.serial);
    };
    while (!expiries_.empty() && isAnswered(expiries_.front())) expiries_.pop_front();
    auto until = expiries_.empty() ? deadline : expiries_.front().until;
    std::vector<AtspiWire*> wires;
    for (const auto& [wire, calls] : inFlight_) wires.push_back(wire);
    // Several connections (rare: an application reached both ways) take turns in short slices.
    if (wires.size() > 1) until = std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(1));
    std::vector<std::pair<std::uint32_t, AtspiWireReply>> replies;
    for (auto* wire : wires) {
        replies.clear();
        const auto& calls = inFlight_.at(wire);
        wire->receive([&](std::uint32_t serial) { return calls.count(serial) != 0; }, replies, until);
        for (auto& [serial, reply] : replies) complete(wire, serial, &reply, deadline);
        if (auto left = inFlight_.find(wire); left != inFlight_.end() && !wire->isConnected()) {
            std::vector<std::uint32_t> lost;
            for (const auto& [serial, pending] : left->second) lost.push_back(serial);
            for (auto serial : lost) complete(wire, serial, nullptr, deadline);
        }
    }
    auto now = std::chrono::steady_clock::now();
    while (!expiries_.empty() && expiries_.front().until <= now) {
        auto expiry = expiries_.front();
        expiries_.pop_front();
        if (!isAnswered(expiry)) complete(expiry.wire, expiry.serial, nullptr, deadline);
    }
}

// One call's answer (or none), and whatever its request can ask next.
void AtspiFetcher::complete(AtspiWire* wire, std::uint32_t serial, AtspiWireReply* reply, AtspiDeadline deadline) {
    auto calls = inFlight_.find(wire);
    auto found = calls->second.find(serial);
    auto pending = std::move(found->second);
    calls->second.erase(found);
    if (calls->second.empty()) inFlight_.erase(calls);
    if (pending.replies) {
        noteOutcome(pending, reply, pending.size == AtspiCallSize::bulk);
        if (reply) (*pending.replies)[pending.index] = std::move(*reply);
        return;
    }
    receive(pending, reply);
    auto& active = active_.at(pending.request);
    if (--active.outstanding == 0) advance(pending.request, deadline);
}

void AtspiFetcher::release() {
    // Back to the bus at once: other fetches (another thread's, or the next step of this one) may
    // take the private bus.
    leases_.clear();
    retired_.clear();
}

void AtspiFetcher::issue(std::size_t request, AtspiWireCall call, AtspiNode& node, AtspiField field, std::size_t index,
                         AtspiDeadline deadline) {
    Pending pending{&node, field, field == F::childStates ? node.children[index]
                                  : field == F::parentRole ? node.parent
                                  : field == F::chosenItem ? node.children.front()
                                  : field == F::chosenText ? node.chosenItem
                                                           : node.ref};
    pending.index = index;
    pending.request = request;
    if (dispatch(pending, call, deadline)) ++active_.at(request).outstanding;
    else unsent_.push_back(std::move(pending));
}

// Sends a call over the lease of its application's connection; false when it cannot be sent.
bool AtspiFetcher::dispatch(Pending& pending, const AtspiWireCall& call, AtspiDeadline deadline) {
    const auto& bus = pending.target.bus;
    // A stalled application fails at once; so does any call while the accessibility bus is away.
    if (bus_.isStalled(bus)) return false;
    auto lease = leases_.find(bus);
    if (lease == leases_.end()) lease = leases_.emplace(bus, bus_.lendWire(bus)).first;
    if (lease->second && lease->second.isPrivate() && !lease->second.wire()->isConnected()) {
        // The private bus went away: the rest goes through the accessibility bus. Calls sent
        // over it still point at it until they are read.
        lease->second.noteTrouble();
        retired_.push_back(std::move(lease->second));
        lease->second = bus_.lendWire(bus);
    }
    if (!lease->second) return false;
    pending.wire = lease->second.wire();
    pending.serial = pending.wire->send(call);
    if (!pending.serial) return false;
    pending.until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs(deadline));
    expiries_.push_back({pending.until, pending.wire, pending.serial});
    auto* wire = pending.wire;
    auto serial = pending.serial;
    inFlight_[wire].emplace(serial, std::move(pending));
    return true;
}

std::vector<AtspiWireReply> AtspiFetcher::call(std::vector<AtspiWireCall> calls, AtspiCallSize size,
                                               AtspiDeadline deadline) {
    std::vector<AtspiWireReply> replies(calls.size());
    std::set<std::pair<AtspiWire*, std::uint32_t>> awaited;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (timeoutMs(deadline) == 0) break;
        Pending pending{nullptr, F::count, calls[i].target()};
        pending.index = i;
        pending.replies = &replies;
        pending.size = size;
        if (dispatch(pending, calls[i], deadline)) awaited.emplace(pending.wire, pending.serial);
    }
    auto isAwaited = [&] {
        return std::any_of(awaited.begin(), awaited.end(), [&](const auto& call) {
            auto wire = inFlight_.find(call.first);
            return wire != inFlight_.end() && wire->second.count(call.second);
        });
    };
    while (isAwaited()) awaitReplies(deadline);
    return replies;
}

void AtspiFetcher::send(AtspiNode& node, AtspiField field, AtspiDeadline deadline, std::size_t request) {
    if (timeoutMs(deadline) == 0) {
        node.fail(field, kAXErrorCannotComplete);
        return;
    }
    const auto& ref = node.ref;
    if (const auto* read = directReadOf(field)) {
        // Firefox answers a range up to the end (-1) or past it with an empty frame: the range is
        // the text's own length.
        auto textEnd = field == F::text          ? bus_.toolkitRules(ref.bus).wholeTextEnd()
                       : field == F::textExtents ? node.textLength
                                                 : -1;
        return issue(request, directCall(ref, *read, textEnd), node, field, 0, deadline);
    }
    switch (field) {
        case F::uri:
            // Asked at once, without listing the interfaces first (a second call per link or button); an
            // object known to be no hyperlink has no target to ask for.
            if (node.has(F::interfaces) && !(node.interfaces & atspiInterface::hyperlink)) node.set(field);
            else issue(request, std::move(AtspiWireCall(ref, "org.a11y.atspi.Hyperlink", "GetURI").add(0)), node, field, 0, deadline);
            break;
        case F::properties:
            issue(request, std::move(AtspiWireCall(ref, "org.freedesktop.DBus.Properties", "GetAll").add(kAccessible)), node, field, 0, deadline);
            break;
        case F::childStates:
            // A child that does not answer, or is not asked before the deadline, counts as not showing.
            node.childStates.assign(node.children.size(), 0);
            for (std::size_t i = 0; i < node.children.size() && i < kMaxChildren; ++i) {
                if (timeoutMs(deadline) == 0) break;
                issue(request, AtspiWireCall(node.children[i], kAccessible, "GetState"), node, field, i, deadline);
            }
            node.set(F::childStates);
            break;
        case F::roleName:
            if (node.role != atspiRole::pushButton || !bus_.toolkitRules(ref.bus).menuButtonsArePushButtons) node.set(field);
            else issue(request, AtspiWireCall(ref, kAccessible, "GetRoleName"), node, field, 0, deadline);
            break;
        case F::localizedRole:
            if (bus_.toolkitRules(ref.bus).sharesRoleDescription(node.role) &&
                roleNames_.find(ref.bus, node.role, node.localizedRole))
                node.set(field);
            else issue(request, AtspiWireCall(ref, kAccessible, "GetLocalizedRoleName"), node, field, 0, deadline);
            break;
        case F::parentRole:
            if (node.parent.isNull()) node.set(field);
            else issue(request, AtspiWireCall(node.parent, kAccessible, "GetRole"), node, field, 0, deadline);
            break;
        case F::placeholder:
            issue(request, AtspiWireCall(ref, kAccessible, "GetAttributes"), node, field, 0, deadline);
            break;
        case F::chosenItem:
            // The browsers' and GTK's combo boxes hold their list as their first member.
            if (node.children.empty()) node.set(field);
            else issue(request, std::move(AtspiWireCall(node.children.front(), "org.a11y.atspi.Selection", "GetSelectedChild").add(0)), node, field, 0, deadline);
            break;
        case F::chosenText:
            if (node.chosenItem.isNull()) node.set(field);
            else issue(request, std::move(AtspiWireCall(node.chosenItem, "org.freedesktop.DBus.Properties", "Get").add(kAccessible).add("Name")), node, field, 0, deadline);
            break;
        case F::toolkit:
            node.descriptionIsPlaceholder = bus_.toolkitRules(ref.bus).descriptionIsPlaceholder;
            node.set(field);
            break;
        case F::pickedAtCentre: {
            // In the toolkit's own units, as the frame was reported (before any scaling of ours).
            const double scale = bus_.frameScale(ref.bus);
            const auto x = static_cast<std::int32_t>(node.extents.midX() / scale);
            const auto y = static_cast<std::int32_t>(node.extents.midY() / scale);
            issue(request, std::move(AtspiWireCall(ref, "org.a11y.atspi.Component", "GetAccessibleAtPoint").add(x).add(y).add(0U)),
                  node, field, 0, deadline);
            break;
        }
        default:
            break;
    }
}

// What a call's answer, or its silence, says about its application.
void AtspiFetcher::noteOutcome(const Pending& pending, const AtspiWireReply* reply, bool bulk) {
    const auto& bus = pending.target.bus;
    if (reply) {
        if (reply->isError() && isTimeoutName(reply->errorName())) {
            if (!bulk) bus_.noteTimeout(bus);
        } else {
            bus_.noteAnswer(bus);
        }
    } else if (pending.serial) {
        // Sent, and no answer in time: over the private bus, that bus is left for a while.
        if (!bulk) bus_.noteTimeout(bus);
        if (auto lease = leases_.find(bus); lease != leases_.end() && lease->second.wire() == pending.wire)
            lease->second.noteTrouble();
    }
}

void AtspiFetcher::receive(Pending& pending, AtspiWireReply* answer) {
    auto& node = *pending.node;
    const auto& bus = pending.target.bus;
    // Listing a long list visits all of it: slow because of the list, not because the application hangs.
    bool bulk = pending.field == F::showingChildren ||
                (pending.field == F::children && node.has(F::childCount) && node.childCount > kLongList);
    noteOutcome(pending, answer, bulk);
    AtspiWireReply reply;
    AXError error = kAXErrorCannotComplete;
    if (answer) {
        reply = std::move(*answer);
        error = reply.isError() ? AtspiBus::errorOfName(reply.errorName()) : kAXErrorSuccess;
    }
    if (pending.field == F::childStates) {
        if (error == kAXErrorSuccess)
            node.childStates[pending.index] = statesAsShown(reply.states(), bus_.toolkitRules(bus));
        return;
    }
    if (pending.field == F::properties) return receiveProperties(node, reply, error);
    if (error != kAXErrorSuccess) {
        // The identifier property is missing on older toolkits: that is simply no identifier. An
        // object that is no hyperlink simply has no target, and a combo box whose list offers no
        // selection no chosen item, however its toolkit says so (Qt answers as if the object did not
        // exist).
        bool simplyNone = (pending.field == F::identifier && error == kAXErrorAttributeUnsupported) ||
                          ((pending.field == F::uri || pending.field == F::chosenItem) &&
                           (error == kAXErrorAttributeUnsupported || error == kAXErrorInvalidUIElement));
        if (simplyNone) node.set(pending.field);
        else node.fail(pending.field, error);
        return;
    }
    switch (pending.field) {
        case F::role:
            node.role = static_cast<std::uint32_t>(reply.integer().value_or(0));
            break;
        case F::roleName:
            if (reply.text() == "button menu") node.role = atspiRole::pushButtonMenu;
            break;
        case F::name:
            node.name = nameOf(reply.text(), bus_.toolkitRules(bus));
            break;
        case F::description:
            node.description = boundedText(reply.text());
            break;
        case F::states:
            node.states = statesAsShown(reply.states(), bus_.toolkitRules(bus));
            break;
        case F::parent:
            node.parent = reply.ref();
            break;
        case F::childCount:
            node.childCount = static_cast<int>(reply.integer().value_or(0));
            break;
        case F::children:
        case F::showingChildren:
            node.children = reply.refList(kMaxChildren);
            node.set(F::children);
            break;
        case F::extents: {
            auto extents = reply.extents();
            if (!extents) return node.fail(F::extents, kAXErrorCannotComplete);
            node.extents = scaledBy(*extents, bus_.frameScale(bus));
            break;
        }
        case F::text: {
            auto text = reply.text();
            node.textLength = characterCount(text);
            // Where a link or a field sits inside a text, the text holds a marker that no one types.
            node.text = withoutObjectMarkers(boundedText(std::move(text)));
            break;
        }
        case F::textExtents: {
            auto extents = reply.extents();
            if (!extents) return node.fail(F::textExtents, kAXErrorCannotComplete);
            node.textExtents = scaledBy(*extents, bus_.frameScale(bus));
            break;
        }
        case F::number: {
            auto number = reply.number();
            if (!number) return node.fail(F::number, kAXErrorNoValue);
            node.number = *number;
            break;
        }
        case F::uri:
            node.uri = reply.text();
            break;
        case F::identifier:
            node.identifier = boundedText(reply.text());
            break;
        case F::localizedRole:
            node.localizedRole = reply.text();
            if (bus_.toolkitRules(node.ref.bus).sharesRoleDescription(node.role))
                roleNames_.store(node.ref.bus, node.role, node.localizedRole);
            break;
        case F::interfaces: {
            QStringList names;
            for (const auto& name : reply.strings()) names.push_back(QString::fromStdString(name));
            node.interfaces = atspiReply::interfaceFlags(names);
            break;
        }
        case F::parentRole:
            node.parentRole = static_cast<std::uint32_t>(reply.integer().value_or(0));
            break;
        case F::chosenItem:
            node.chosenItem = reply.ref();
            break;
        case F::chosenText:
            node.chosenText = boundedText(reply.text());
            break;
        case F::pickedAtCentre:
            node.pickedAtCentre = !reply.ref().isNull();
            break;
        case F::placeholder:
            // GTK and Firefox name it one way, Chromium the other.
            node.placeholder = boundedText(reply.attribute({"placeholder-text", "placeholder"}));
            break;
        default:
            break;
    }
    node.set(pending.field);
}

void AtspiFetcher::receiveProperties(AtspiNode& node, const AtspiWireReply& reply, AXError error) {
    if (error != kAXErrorSuccess) {
        for (auto field : {F::name, F::description, F::childCount, F::identifier})
            if (!node.settled(field)) node.fail(field, error);
        return;
    }
    auto properties = reply.properties();
    auto take = [&](AtspiField field, const auto& found, auto store) {
        if (node.settled(field)) return;
        if (!found) return node.fail(field, kAXErrorAttributeUnsupported);
        store(*found);
        node.set(field);
    };
    take(F::name, properties.name, [&](const std::string& value) { node.name = nameOf(value, bus_.toolkitRules(node.ref.bus)); });
    take(F::description, properties.description, [&](const std::string& value) { node.description = boundedText(value); });
    take(F::childCount, properties.childCount, [&](int value) { node.childCount = value; });
    // Older toolkits have no identifier: that is simply none.
    if (!node.settled(F::identifier) && !properties.identifier) node.set(F::identifier);
    take(F::identifier, properties.identifier, [&](const std::string& value) { node.identifier = boundedText(value); });
}

}  // namespace swisky
