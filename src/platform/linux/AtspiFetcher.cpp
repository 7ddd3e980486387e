#include "platform/linux/AtspiFetcher.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "platform/linux/AtspiMatchRule.h"
#include "platform/linux/AtspiReply.h"
#include "platform/linux/AtspiRoles.h"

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

QList<QVariant> argumentsOf(AtspiField field) {
    switch (field) {
        case F::extents:
            return {0U};  // screen coordinates
        case F::text:
            return {0, -1};  // the whole text
        case F::showingChildren:
            // Direct children only (no traversal), in their order, at most as many as a list may hold.
            return {atspiStateMatchRule({atspiState::showing}), kAtspiCanonicalOrder, static_cast<int>(kMaxChildren),
                    false};
        default:
            return {};
    }
}

// Where a toolkit marks only its windows SHOWING, what its controls say VISIBLE stands for it.
std::uint64_t statesAsShown(std::uint64_t states, const AtspiToolkitRules& rules) {
    if (rules.showingOnlyOnWindows && atspiState::has(states, atspiState::visible))
        states |= atspiState::bit(atspiState::showing);
    return states;
}

std::string boundedText(const QString& text) {
    auto utf8 = text.toStdString();
    if (utf8.size() <= kMaxTextBytes) return utf8;
    auto cut = kMaxTextBytes;
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;  // whole characters only
    utf8.resize(cut);
    return utf8;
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

int millisecondsLeft(AtspiDeadline deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, std::numeric_limits<int>::max()));
}

int callTimeoutMs(AtspiDeadline deadline) { return millisecondsLeft(deadline); }

int AtspiFetcher::timeoutMs(AtspiDeadline deadline) const {
    int left = callTimeoutMs(deadline);
    return patience_ == Patience::deadline ? left : std::min(left, AtspiBus::kCallTimeoutMs);
}

struct AtspiFetcher::Pending {
    AtspiNode* node;
    AtspiField field;
    QDBusPendingCall call;
    std::size_t index = 0;  // the child, for child states
};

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

void AtspiFetcher::fetch(const std::vector<Request>& requests, AtspiDeadline deadline) {
    for (int round = 0; round < kMaxRounds; ++round) {
        std::vector<Pending> pending;
        bool waiting = false;
        for (const auto& request : requests) {
            AtspiFields fields = request.fields;
            // The role, and the role's name, are final only once the role name has had its say.
            if (fields & fieldBits({F::role, F::localizedRole})) fields |= fieldBit(F::roleName);
            // Two or more of the accessible's properties: one call for all of them, where it is safe.
            auto properties = unsettledAmong(*request.node, fields & kPropertyFields);
            if (std::popcount(properties) >= 2 && !bus_.toolkitRules(request.node->ref.bus).crashesOnGetAll) {
                send(*request.node, F::properties, deadline, pending);
                fields &= ~kPropertyFields;
            }
            for (int f = 0; f < static_cast<int>(F::count); ++f) {
                auto field = static_cast<AtspiField>(f);
                if (!(fields & fieldBit(field)) || request.node->settled(field)) continue;
                if (!ready(*request.node, field)) {
                    waiting = true;
                    continue;
                }
                if (inheritFailure(*request.node, field)) continue;
                send(*request.node, field, deadline, pending);
            }
        }
        for (auto& call : pending) receive(call);
        if (pending.empty() && !waiting) return;
    }
}

void AtspiFetcher::send(AtspiNode& node, AtspiField field, AtspiDeadline deadline, std::vector<Pending>& pending) {
    int timeout = timeoutMs(deadline);
    if (timeout == 0) {
        node.fail(field, kAXErrorCannotComplete);
        return;
    }
    const auto& ref = node.ref;
    auto add = [&](QDBusPendingCall call, std::size_t index = 0) { pending.push_back({&node, field, call, index}); };
    if (const auto* read = directReadOf(field)) {
        add(read->isProperty ? bus_.propertyAsync(ref, read->interface, read->member, timeout)
                             : bus_.callAsync(ref, read->interface, read->member, argumentsOf(field), timeout));
        return;
    }
    switch (field) {
        case F::uri:
            // Asked at once, without listing the interfaces first (a second call per link or button); an
            // object known to be no hyperlink has no target to ask for.
            if (node.has(F::interfaces) && !(node.interfaces & atspiInterface::hyperlink)) node.set(field);
            else add(bus_.callAsync(ref, "org.a11y.atspi.Hyperlink", "GetURI", {0}, timeout));
            break;
        case F::properties:
            add(bus_.callAsync(ref, "org.freedesktop.DBus.Properties", "GetAll", {QString::fromLatin1(kAccessible)},
                               timeout));
            break;
        case F::childStates:
            // A child that does not answer, or is not asked before the deadline, counts as not showing.
            node.childStates.assign(node.children.size(), 0);
            for (std::size_t i = 0; i < node.children.size() && i < kMaxChildren; ++i) {
                if ((timeout = timeoutMs(deadline)) == 0) break;
                add(bus_.callAsync(node.children[i], kAccessible, "GetState", {}, timeout), i);
            }
            node.set(F::childStates);
            break;
        case F::roleName:
            if (node.role != atspiRole::pushButton || !bus_.toolkitRules(ref.bus).menuButtonsArePushButtons) node.set(field);
            else add(bus_.callAsync(ref, kAccessible, "GetRoleName", {}, timeout));
            break;
        case F::localizedRole:
            if (roleNames_.find(ref.bus, node.role, node.localizedRole)) node.set(field);
            else add(bus_.callAsync(ref, kAccessible, "GetLocalizedRoleName", {}, timeout));
            break;
        case F::parentRole:
            if (node.parent.isNull()) node.set(field);
            else add(bus_.callAsync(node.parent, kAccessible, "GetRole", {}, timeout));
            break;
        case F::toolkit:
            node.descriptionIsPlaceholder = bus_.toolkitRules(ref.bus).descriptionIsPlaceholder;
            node.set(field);
            break;
        default:
            break;
    }
}

void AtspiFetcher::receive(Pending& pending) {
    auto& node = *pending.node;
    auto target = pending.field == F::childStates ? node.children[pending.index]
                  : pending.field == F::parentRole ? node.parent
                                                   : node.ref;
    // Listing a long list visits all of it: slow because of the list, not because the application hangs.
    bool bulk = pending.field == F::showingChildren ||
                (pending.field == F::children && node.has(F::childCount) && node.childCount > kLongList);
    auto reply = bus_.finish(target, pending.call, bulk ? AtspiCallSize::bulk : AtspiCallSize::single);
    auto error = AtspiBus::errorOf(reply);
    if (pending.field == F::childStates) {
        if (error == kAXErrorSuccess)
            node.childStates[pending.index] = statesAsShown(atspiReply::states(reply), bus_.toolkitRules(target.bus));
        return;
    }
    if (pending.field == F::properties) return receiveProperties(node, reply, error);
    if (error != kAXErrorSuccess) {
        // The identifier property is missing on older toolkits: that is simply no identifier. An
        // object that is no hyperlink simply has no target, however its toolkit says so (Qt answers
        // as if the object did not exist).
        bool simplyNone = (pending.field == F::identifier && error == kAXErrorAttributeUnsupported) ||
                          (pending.field == F::uri &&
                           (error == kAXErrorAttributeUnsupported || error == kAXErrorInvalidUIElement));
        if (simplyNone) node.set(pending.field);
        else node.fail(pending.field, error);
        return;
    }
    switch (pending.field) {
        case F::role:
            node.role = static_cast<std::uint32_t>(atspiReply::integer(reply).value_or(0));
            break;
        case F::roleName:
            if (atspiReply::firstArgument(reply).toString() == QLatin1String("button menu"))
                node.role = atspiRole::pushButtonMenu;
            break;
        case F::name:
            node.name = boundedText(atspiReply::firstArgument(reply).toString());
            break;
        case F::description:
            node.description = boundedText(atspiReply::firstArgument(reply).toString());
            break;
        case F::states:
            node.states = statesAsShown(atspiReply::states(reply), bus_.toolkitRules(target.bus));
            break;
        case F::parent:
            node.parent = atspiReply::ref(reply);
            break;
        case F::childCount:
            node.childCount = static_cast<int>(atspiReply::integer(reply).value_or(0));
            break;
        case F::children:
        case F::showingChildren:
            node.children = atspiReply::refList(reply, kMaxChildren);
            node.set(F::children);
            break;
        case F::extents: {
            auto extents = atspiReply::extents(reply);
            if (!extents) return node.fail(F::extents, kAXErrorCannotComplete);
            node.extents = *extents;
            break;
        }
        case F::text:
            node.text = boundedText(atspiReply::firstArgument(reply).toString());
            break;
        case F::number: {
            auto number = atspiReply::number(reply);
            if (!number) return node.fail(F::number, kAXErrorNoValue);
            node.number = *number;
            break;
        }
        case F::uri:
            node.uri = atspiReply::variantText(reply);
            break;
        case F::identifier:
            node.identifier = boundedText(atspiReply::firstArgument(reply).toString());
            break;
        case F::localizedRole:
            node.localizedRole = atspiReply::variantText(reply);
            roleNames_.store(node.ref.bus, node.role, node.localizedRole);
            break;
        case F::interfaces:
            node.interfaces = atspiReply::interfaceFlags(atspiReply::firstArgument(reply).toStringList());
            break;
        case F::parentRole:
            node.parentRole = static_cast<std::uint32_t>(atspiReply::integer(reply).value_or(0));
            break;
        default:
            break;
    }
    node.set(pending.field);
}

void AtspiFetcher::receiveProperties(AtspiNode& node, const QDBusMessage& reply, AXError error) {
    if (error != kAXErrorSuccess) {
        for (auto field : {F::name, F::description, F::childCount, F::identifier})
            if (!node.settled(field)) node.fail(field, error);
        return;
    }
    auto properties = atspiReply::propertyMap(reply);
    auto take = [&](AtspiField field, const char* name, auto store) {
        if (node.settled(field)) return;
        auto found = properties.find(QLatin1String(name));
        if (found == properties.end()) return node.fail(field, kAXErrorAttributeUnsupported);
        store(*found);
        node.set(field);
    };
    take(F::name, "Name", [&](const QVariant& value) { node.name = boundedText(value.toString()); });
    take(F::description, "Description", [&](const QVariant& value) { node.description = boundedText(value.toString()); });
    take(F::childCount, "ChildCount", [&](const QVariant& value) { node.childCount = value.toInt(); });
    // Older toolkits have no identifier: that is simply none.
    if (!node.settled(F::identifier) && !properties.contains(QLatin1String("AccessibleId"))) node.set(F::identifier);
    take(F::identifier, "AccessibleId", [&](const QVariant& value) { node.identifier = boundedText(value.toString()); });
}

}  // namespace swisky
