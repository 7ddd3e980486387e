#include "platform/linux/atspi/AtspiBus.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QString>

#include <utility>

#include "platform/AccessibilityBackend.h"
#include "platform/linux/atspi/AtspiFetcher.h"
#include "platform/linux/atspi/AtspiReply.h"

namespace swisky {

namespace {

constexpr const char* kConnectionName = "swisky-atspi";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* kDBusService = "org.freedesktop.DBus";
// Unique bus names are never reused, so facts kept per name would grow with every application
// started during a long session: past this many names they are read afresh.
constexpr std::size_t kMaxKnownBuses = 256;

template <typename Map>
void makeRoomIn(Map& byBus) {
    if (byBus.size() >= kMaxKnownBuses) byBus.clear();
}

QDBusMessage methodCall(const AtspiRef& ref, const char* interface, const char* method, const QList<QVariant>& args) {
    auto message = QDBusMessage::createMethodCall(QString::fromStdString(ref.bus), QString::fromStdString(ref.path),
                                                  QString::fromLatin1(interface), QString::fromLatin1(method));
    message.setArguments(args);
    return message;
}

bool isTimeout(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ErrorMessage) return false;
    auto type = QDBusError::errorString(QDBusError::NoReply);
    return reply.errorName() == type || reply.errorName() == QDBusError::errorString(QDBusError::Timeout) ||
           reply.errorName() == QDBusError::errorString(QDBusError::TimedOut);
}

std::optional<QString> accessibilityBusAddress() {
    auto session = QDBusConnection::sessionBus();
    if (!session.isConnected()) return std::nullopt;
    auto message = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
    auto reply = session.call(message, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    auto address = reply.arguments().first().toString();
    if (address.isEmpty()) return std::nullopt;
    return address;
}

}  // namespace

AtspiBus::AtspiBus() = default;

std::optional<QDBusConnection> AtspiBus::connection() {
    std::optional<QDBusConnection> connected;
    {
        std::lock_guard lock(connectionMutex_);
        if (connection_ && connection_->isConnected()) return connection_;
        auto now = std::chrono::steady_clock::now();
        if (lastAttempt_ != std::chrono::steady_clock::time_point{} && now - lastAttempt_ < std::chrono::seconds(1))
            return std::nullopt;
        lastAttempt_ = now;
        if (connection_) {
            QDBusConnection::disconnectFromBus(kConnectionName);
            connection_.reset();
            listenerRegistered_ = false;
        }
        auto address = accessibilityBusAddress();
        if (!address) return std::nullopt;
        address_ = address->toStdString();
        auto bus = QDBusConnection::connectToBus(*address, kConnectionName);
        if (!bus.isConnected()) {
            QDBusConnection::disconnectFromBus(kConnectionName);
            return std::nullopt;
        }
        connection_ = bus;
        connected = connection_;
        if (!connectedBefore_) {
            connectedBefore_ = true;
            return connected;
        }
    }
    // The accessibility bus went away and came back: a new bus daemon gives out the unique names
    // from the start again, so nothing learned by name on the old one may answer for the new one.
    forgetTheOldBus();
    return connected;
}

void AtspiBus::forgetTheOldBus() {
    {
        std::lock_guard lock(wiresMutex_);
        idleWires_.clear();
    }
    {
        std::lock_guard lock(privateMutex_);
        privateBuses_.clear();
    }
    {
        std::lock_guard lock(cacheMutex_);
        pids_.clear();
        toolkits_.clear();
        scales_.clear();
    }
    stalls_.clear();
    std::function<void()> handler;
    {
        std::lock_guard lock(handlerMutex_);
        handler = newBusHandler_;
    }
    if (handler) handler();
}

void AtspiBus::setNewBusHandler(std::function<void()> handler) {
    std::lock_guard lock(handlerMutex_);
    newBusHandler_ = std::move(handler);
}

bool AtspiBus::isConnected() { return connection().has_value(); }

QDBusMessage AtspiBus::errorReply(const std::string& bus, QDBusError::ErrorType type, const char* why) {
    auto message = QDBusMessage::createMethodCall(QString::fromStdString(bus), "/", "", "");
    return message.createErrorReply(type, why);
}

// Our own answer instead of the application's, when a call is not made: it says nothing about the
// application.
bool AtspiBus::isOwnAnswer(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ErrorMessage) return false;
    const auto why = reply.errorMessage();
    return reply.errorName() == QDBusError::errorString(QDBusError::Disconnected) || why == kStalled ||
           why == kDeadlinePassed;
}

// The reads' deadline (ReadDeadline) shortens a call's time; past it no call is made. A call that
// it shortened says nothing about a hanging application when it runs out.
std::optional<QDBusMessage> AtspiBus::refusal(const std::string& bus, int& timeoutMs, AtspiCallSize& size) {
    if (isStalled(bus)) return errorReply(bus, QDBusError::NoReply, kStalled);
    if (auto until = ReadDeadline::current()) {
        const int left = millisecondsLeft(*until);
        if (left <= 0) return errorReply(bus, QDBusError::NoReply, kDeadlinePassed);
        if (left < timeoutMs) {
            timeoutMs = left;
            size = AtspiCallSize::bulk;
        }
    }
    return std::nullopt;
}

QDBusMessage AtspiBus::call(const AtspiRef& ref, const char* interface, const char* method,
                            const QList<QVariant>& args, int timeoutMs, AtspiCallSize size) {
    if (auto refused = refusal(ref.bus, timeoutMs, size)) return *refused;
    auto bus = connection();
    if (!bus) return errorReply(ref.bus, QDBusError::Disconnected, kNoBus);
    auto reply = bus->call(methodCall(ref, interface, method, args), QDBus::Block, timeoutMs);
    noteReply(ref.bus, reply, size);
    return reply;
}

QDBusPendingCall AtspiBus::callAsync(const AtspiRef& ref, const char* interface, const char* method,
                                     const QList<QVariant>& args, int timeoutMs) {
    auto size = AtspiCallSize::single;
    if (auto refused = refusal(ref.bus, timeoutMs, size)) return QDBusPendingCall::fromCompletedCall(*refused);
    auto bus = connection();
    if (!bus) return QDBusPendingCall::fromCompletedCall(errorReply(ref.bus, QDBusError::Disconnected, kNoBus));
    return bus->asyncCall(methodCall(ref, interface, method, args), timeoutMs);
}

QDBusMessage AtspiBus::property(const AtspiRef& ref, const char* interface, const char* name) {
    return call(ref, kPropertiesInterface, "Get", {QString::fromLatin1(interface), QString::fromLatin1(name)});
}

QDBusPendingCall AtspiBus::propertyAsync(const AtspiRef& ref, const char* interface, const char* name, int timeoutMs) {
    return callAsync(ref, kPropertiesInterface, "Get", {QString::fromLatin1(interface), QString::fromLatin1(name)},
                     timeoutMs);
}

QDBusMessage AtspiBus::finish(const AtspiRef& ref, QDBusPendingCall& pending, AtspiCallSize size) {
    pending.waitForFinished();
    auto reply = pending.reply();
    noteReply(ref.bus, reply, size);
    return reply;
}

AXError AtspiBus::errorOf(const QDBusMessage& reply) {
    if (reply.type() == QDBusMessage::ReplyMessage) return kAXErrorSuccess;
    if (reply.type() != QDBusMessage::ErrorMessage) return kAXErrorCannotComplete;
    return errorOfName(reply.errorName().toStdString());
}

AXError AtspiBus::errorOfName(std::string_view name) {
    if (name == "org.freedesktop.DBus.Error.ServiceUnknown" || name == "org.freedesktop.DBus.Error.UnknownObject" ||
        name.ends_with(".NameHasNoOwner"))
        return kAXErrorInvalidUIElement;
    if (name == "org.freedesktop.DBus.Error.UnknownMethod" || name == "org.freedesktop.DBus.Error.UnknownInterface" ||
        name == "org.freedesktop.DBus.Error.UnknownProperty")
        return kAXErrorAttributeUnsupported;
    return kAXErrorCannotComplete;
}

void AtspiBus::noteReply(const std::string& bus, const QDBusMessage& reply, AtspiCallSize size) {
    if (isOwnAnswer(reply)) return;
    if (!isTimeout(reply)) return stalls_.noteAnswer(bus);
    if (size == AtspiCallSize::single) stalls_.noteTimeout(bus, std::chrono::steady_clock::now());
}

void AtspiBus::noteAnswer(const std::string& bus) { stalls_.noteAnswer(bus); }

void AtspiBus::noteTimeout(const std::string& bus) { stalls_.noteTimeout(bus, std::chrono::steady_clock::now()); }

// ---- lent connections ------------------------------------------------------------------------

AtspiBus::Lease& AtspiBus::Lease::operator=(Lease&& other) noexcept {
    if (this != &other) {
        giveBack();
        owner_ = std::exchange(other.owner_, nullptr);
        wire_ = std::move(other.wire_);
    }
    return *this;
}

AtspiBus::Lease::~Lease() { giveBack(); }

void AtspiBus::Lease::giveBack() {
    if (owner_ && wire_) owner_->returnWire(std::move(wire_), privateFor_, troubled_);
    wire_.reset();
}

AtspiBus::Lease AtspiBus::lendWire(const std::string& bus) {
    Lease lease;
    if ((lease.wire_ = takePrivateWire(bus))) lease.privateFor_ = bus;
    else lease.wire_ = takeBusWire();
    if (lease.wire_) lease.owner_ = this;
    return lease;
}

std::unique_ptr<AtspiWire> AtspiBus::takePrivateWire(const std::string& bus) {
    std::lock_guard lock(privateMutex_);
    auto found = privateBuses_.find(bus);
    if (found == privateBuses_.end() || !found->second.state.isReady() || !found->second.wire) return nullptr;
    auto& entry = found->second;
    if (entry.wire->isConnected()) return std::move(entry.wire);
    entry.wire.reset();  // the application closed it (or exited): ask again later
    entry.state.refused(std::chrono::steady_clock::now());
    return nullptr;
}

std::unique_ptr<AtspiWire> AtspiBus::takeBusWire() {
    {
        std::lock_guard lock(wiresMutex_);
        while (!idleWires_.empty()) {
            auto wire = std::move(idleWires_.back());
            idleWires_.pop_back();
            if (wire->isConnected()) return wire;
        }
    }
    if (!connection()) return nullptr;  // no accessibility bus (tried again at most once a second)
    std::string address;
    {
        std::lock_guard lock(connectionMutex_);
        address = address_;
    }
    return AtspiWire::connectToBus(address, std::chrono::steady_clock::now() + kWireConnectTimeout);
}

void AtspiBus::returnWire(std::unique_ptr<AtspiWire> wire, const std::string& privateFor, bool troubled) {
    if (!privateFor.empty()) {
        std::lock_guard lock(privateMutex_);
        auto found = privateBuses_.find(privateFor);
        // Forgotten, or taken anew, while it was lent: this one is simply closed.
        if (found == privateBuses_.end() || !found->second.state.isReady() || found->second.wire) return;
        if (troubled || !wire->isConnected()) return found->second.state.refused(std::chrono::steady_clock::now());
        wire->discardStale();
        found->second.wire = std::move(wire);
        return;
    }
    if (!wire->isConnected()) return;
    wire->discardStale();
    std::lock_guard lock(wiresMutex_);
    if (idleWires_.size() < kMaxIdleWires) idleWires_.push_back(std::move(wire));
}

// ---- the applications' private buses ---------------------------------------------------------

void AtspiBus::preparePrivateBus(const std::string& bus, PrivateBusMoment moment) {
    auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(privateMutex_);
    if (!privateBuses_.count(bus)) makeRoomIn(privateBuses_);
    auto& entry = privateBuses_[bus];
    if (entry.state.hasExpired(now)) {
        entry = {};
        entry.state.refused(now);
    }
    if (entry.state.stage() == AtspiPrivateBus::Stage::asking && entry.asking->isFinished()) takeAddress(bus, entry, now);
    if (entry.state.stage() == AtspiPrivateBus::Stage::verifying)
        verify(entry, moment == PrivateBusMoment::beforeGathering ? now + kFirstAnswerPatience : now);
    if (moment != PrivateBusMoment::afterGathering || !entry.state.shouldAsk(now)) return;
    auto connection = this->connection();
    if (!connection) return;
    entry.asking = connection->asyncCall(
        methodCall({bus, AtspiRef::kRootPath}, "org.a11y.atspi.Application", "GetApplicationBusAddress", {}),
        static_cast<int>(std::chrono::milliseconds(AtspiPrivateBus::kAnswerTimeout).count()));
    entry.state.asked(now);
}

// Connects to the address the application gave and asks one thing over it, to be checked later.
void AtspiBus::takeAddress(const std::string& bus, PrivateEntry& entry, std::chrono::steady_clock::time_point now) {
    auto reply = entry.asking->reply();
    entry.asking.reset();
    std::string address;
    if (errorOf(reply) == kAXErrorSuccess) address = atspiReply::variantText(reply);
    entry.wire = AtspiWire::connectToPeer(address);  // refuses anything but a local socket
    if (entry.wire) entry.check = entry.wire->send(AtspiWireCall({bus, AtspiRef::kRootPath}, "org.a11y.atspi.Accessible", "GetRole"));
    if (!entry.wire || !entry.check) {
        entry.wire.reset();
        return entry.state.refused(now);
    }
    entry.state.connected(now);
}

void AtspiBus::verify(PrivateEntry& entry, std::chrono::steady_clock::time_point until) {
    std::unordered_map<std::uint32_t, AtspiWireReply> replies;
    entry.wire->collect({entry.check}, replies, until);
    auto now = std::chrono::steady_clock::now();
    auto found = replies.find(entry.check);
    if (found != replies.end() && !found->second.isError()) return entry.state.verified(now);
    if (found == replies.end() && entry.wire->isConnected()) return;  // not yet
    entry.wire.reset();
    entry.state.refused(now);
}

bool AtspiBus::privateBusAddressWaitsForTesting(const std::string& bus) {
    std::lock_guard lock(privateMutex_);
    auto found = privateBuses_.find(bus);
    return found != privateBuses_.end() && found->second.state.stage() == AtspiPrivateBus::Stage::asking &&
           found->second.asking->isFinished();
}

bool AtspiBus::usesPrivateBus(const std::string& bus) {
    std::lock_guard lock(privateMutex_);
    auto found = privateBuses_.find(bus);
    return found != privateBuses_.end() && found->second.state.isReady();
}

bool AtspiBus::isStalled(const std::string& bus) { return stalls_.isStalled(bus, std::chrono::steady_clock::now()); }

void AtspiBus::forgetStall(const std::string& bus) { stalls_.forget(bus); }

std::optional<pid_t> AtspiBus::pidOf(const std::string& bus) {
    {
        std::lock_guard lock(cacheMutex_);
        if (auto found = pids_.find(bus); found != pids_.end()) return found->second;
    }
    AtspiRef daemon{kDBusService, "/org/freedesktop/DBus"};
    auto reply = call(daemon, kDBusService, "GetConnectionUnixProcessID", {QString::fromStdString(bus)});
    if (errorOf(reply) != kAXErrorSuccess || reply.arguments().isEmpty()) return std::nullopt;
    bool ok = false;
    auto pid = static_cast<pid_t>(reply.arguments().first().toUInt(&ok));
    if (!ok || pid <= 0) return std::nullopt;
    std::lock_guard lock(cacheMutex_);
    makeRoomIn(pids_);
    pids_[bus] = pid;
    return pid;
}

const AtspiToolkitRules& AtspiBus::toolkitRules(const std::string& bus) {
    {
        std::lock_guard lock(cacheMutex_);
        if (auto found = toolkits_.find(bus); found != toolkits_.end()) return *found->second;
    }
    constexpr const char* kApplication = "org.a11y.atspi.Application";
    auto name = property({bus, AtspiRef::kRootPath}, kApplication, "ToolkitName");
    if (errorOf(name) != kAXErrorSuccess) return atspiToolkitRules({}, {});  // asked again next time
    auto version = property({bus, AtspiRef::kRootPath}, kApplication, "Version");
    const auto& rules = atspiToolkitRules(atspiReply::variantText(name).substr(0, 64),
                                          atspiReply::variantText(version).substr(0, 64));
    std::lock_guard lock(cacheMutex_);
    makeRoomIn(toolkits_);
    toolkits_[bus] = &rules;
    return rules;
}

double AtspiBus::frameScale(const std::string& bus) {
    std::lock_guard lock(cacheMutex_);
    auto found = scales_.find(bus);
    return found == scales_.end() ? 1.0 : found->second;
}

void AtspiBus::setFrameScale(const std::string& bus, double scale) {
    std::lock_guard lock(cacheMutex_);
    if (scale == 1) {
        scales_.erase(bus);
        return;
    }
    makeRoomIn(scales_);
    scales_[bus] = scale;
}

std::vector<AtspiRef> AtspiBus::applications() {
    auto reply = call({AtspiRef::kRegistryBus, AtspiRef::kRootPath}, "org.a11y.atspi.Accessible", "GetChildren");
    if (errorOf(reply) != kAXErrorSuccess) return {};
    return atspiReply::refList(reply);
}

std::optional<AtspiRef> AtspiBus::applicationOfPid(pid_t pid) {
    for (const auto& app : applications()) {
        if (pidOf(app.bus) == pid) return app;
    }
    return std::nullopt;
}

void AtspiBus::ensureEventListener() {
    {
        std::lock_guard lock(connectionMutex_);
        if (listenerRegistered_) return;
    }
    auto reply = call({AtspiRef::kRegistryBus, "/org/a11y/atspi/registry"}, "org.a11y.atspi.Registry", "RegisterEvent",
                      {QString("object:children-changed")});
    if (errorOf(reply) != kAXErrorSuccess) return;
    std::lock_guard lock(connectionMutex_);
    listenerRegistered_ = true;
}

}  // namespace swisky
