#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/Geometry.h"
#include "platform/linux/atspi/AtspiRef.h"

struct DBusConnection;
struct DBusMessage;

namespace swisky {

// One reply as libdbus hands it over, decoded on demand. Another application chooses what its reply
// holds: a value of an unexpected type is read as nothing, never as something else.
class AtspiWireReply {
public:
    AtspiWireReply() = default;
    explicit AtspiWireReply(DBusMessage* message);  // takes the reference
    AtspiWireReply(AtspiWireReply&& other) noexcept;
    AtspiWireReply& operator=(AtspiWireReply&& other) noexcept;
    AtspiWireReply(const AtspiWireReply&) = delete;
    AtspiWireReply& operator=(const AtspiWireReply&) = delete;
    ~AtspiWireReply();

    bool isError() const;
    std::string errorName() const;

    // The first argument, unwrapped from a property read's variant.
    std::optional<std::int64_t> integer() const;
    std::optional<double> number() const;
    std::string text() const;
    AtspiRef ref() const;
    // "a(so)": its first `most` entries; the rest of a flooding reply is never read.
    std::vector<AtspiRef> refList(std::size_t most) const;
    std::vector<std::string> strings() const;
    // "au": two 32-bit words making one 64-bit set.
    std::uint64_t states() const;
    // "(iiii)".
    std::optional<CGRect> extents() const;

    // The accessible's own properties from a GetAll "a{sv}"; absent ones stay empty.
    struct Properties {
        std::optional<std::string> name, description, identifier;
        std::optional<int> childCount;
    };
    Properties properties() const;
    // An object's attributes, "a{ss}": the value of the first of these names it has; empty when none.
    std::string attribute(std::initializer_list<std::string_view> names) const;

private:
    DBusMessage* message_ = nullptr;
};

// The arguments of one call, in order.
class AtspiWireCall {
public:
    AtspiWireCall(const AtspiRef& target, const char* interface, const char* method);
    AtspiWireCall(AtspiWireCall&& other) noexcept;
    AtspiWireCall(const AtspiWireCall&) = delete;
    AtspiWireCall& operator=(const AtspiWireCall&) = delete;
    ~AtspiWireCall();

    AtspiWireCall& add(std::int32_t value);
    AtspiWireCall& add(std::uint32_t value);
    AtspiWireCall& add(bool value);
    AtspiWireCall& add(const char* value);
    // An object path; a malformed one (libdbus would abort) leaves the call unsendable.
    AtspiWireCall& addPath(const std::string& path);
    // A Collection match rule asking for objects having every state of the set.
    AtspiWireCall& addStateMatchRule(std::uint64_t states);

    DBusMessage* message() const { return message_; }
    bool isValid() const { return message_ != nullptr; }
    const AtspiRef& target() const { return target_; }

private:
    AtspiRef target_;
    DBusMessage* message_ = nullptr;
};

// One libdbus connection, to the accessibility bus or to an application's own peer-to-peer socket,
// used by one thread at a time: the calls of a round are written one after the other and their
// replies read as they come, with no thread hop, timer or conversion per call. Replies are bounded in
// size; replies that arrive for calls nobody waits for any more are dropped.
class AtspiWire {
public:
    using Deadline = std::chrono::steady_clock::time_point;
    static constexpr long kMaxMessageBytes = 32L << 20;
    static constexpr long kMaxReceivedBytes = 64L << 20;

    // A bus connection, registered with the bus before the deadline; null when that fails.
    static std::unique_ptr<AtspiWire> connectToBus(const std::string& address, Deadline deadline);
    // A connection to an application's own socket; only local sockets ("unix:") are accepted.
    static std::unique_ptr<AtspiWire> connectToPeer(const std::string& address);
    // Whether an address names only local sockets (a peer's address comes from the peer itself).
    static bool isLocalAddress(const std::string& address);

    AtspiWire(const AtspiWire&) = delete;
    AtspiWire& operator=(const AtspiWire&) = delete;
    ~AtspiWire();

    bool isConnected() const;
    // Queues a call; its serial, or 0 when it cannot be sent.
    std::uint32_t send(const AtspiWireCall& call);
    // Reads until every serial has its reply, or until the deadline; replies land in `replies`.
    void collect(const std::vector<std::uint32_t>& serials, std::unordered_map<std::uint32_t, AtspiWireReply>& replies,
                 Deadline deadline);
    // Waits until the deadline for the first reply to an awaited call, then takes the ones that have
    // come with it without waiting more. Past the deadline, what has arrived is still read once.
    using Awaits = std::function<bool(std::uint32_t serial)>;
    void receive(const Awaits& awaits, std::vector<std::pair<std::uint32_t, AtspiWireReply>>& replies, Deadline deadline);
    // Drops whatever was received for calls nobody waits for any more.
    void discardStale();

private:
    explicit AtspiWire(DBusConnection* connection);

    DBusConnection* connection_;
};

}  // namespace swisky
