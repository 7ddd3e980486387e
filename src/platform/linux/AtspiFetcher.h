#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/linux/AtspiBus.h"
#include "platform/linux/AtspiNode.h"

namespace swisky {

using AtspiDeadline = std::chrono::steady_clock::time_point;

// Localised role names depend on the application and the role only: read once per pair.
class AtspiRoleNames {
public:
    static constexpr std::size_t kMaxNames = 4096;

    bool find(const std::string& bus, std::uint32_t role, std::string& name);
    void store(const std::string& bus, std::uint32_t role, std::string name);

private:
    std::mutex mutex_;
    std::map<std::pair<std::string, std::uint32_t>, std::string> names_;
};

// Reads facts of many nodes at once: every call of a round is sent before the first answer is
// awaited, so a round costs about one round trip however many nodes it covers.
class AtspiFetcher {
public:
    struct Request {
        AtspiNode* node;
        AtspiFields fields;
    };

    // How long one call may wait. A live read (perhaps on the main thread) waits one call's timeout at
    // most; a gathering runs in the background and lets a call wait up to its deadline.
    enum class Patience { call, deadline };

    AtspiFetcher(AtspiBus& bus, AtspiRoleNames& roleNames, Patience patience = Patience::call)
        : bus_(bus), roleNames_(roleNames), patience_(patience) {}

    // Fills the requested fields that are not yet settled; a field that cannot be read records why.
    // Fields that depend on others (child states on children, the parent's role on the parent, the
    // role name on the role) are read in a later round.
    void fetch(const std::vector<Request>& requests, AtspiDeadline deadline);

private:
    struct Pending;
    struct Round;
    void send(AtspiNode& node, AtspiField field, AtspiDeadline deadline, Round& round);
    void issue(Round& round, AtspiWireCall call, AtspiNode& node, AtspiField field, std::size_t index = 0);
    void receive(Round& round, Pending& pending);
    void receiveProperties(AtspiNode& node, const AtspiWireReply& reply, AXError error);
    int timeoutMs(AtspiDeadline deadline) const;

    AtspiBus& bus_;
    AtspiRoleNames& roleNames_;
    Patience patience_;
    // One lent connection per application called, kept for the rounds of one fetch.
    std::unordered_map<std::string, AtspiBus::Lease> leases_;
    std::vector<AtspiBus::Lease> retired_;
};

// How long a call of a gathering may wait: the rest of the deadline. An application busy with a
// large document (a browser laying out a page) answers late but answers, and the gathering should
// have its answers; one that hangs costs no more than the deadline.
int callTimeoutMs(AtspiDeadline deadline);
// Milliseconds left before a deadline; zero once it has passed.
int millisecondsLeft(AtspiDeadline deadline);
// A live read (outside a gathering's snapshot): two calls' time in all, and on the main thread one
// call's timeout per call.
AtspiDeadline liveDeadline();
AtspiFetcher::Patience livePatience();

}  // namespace swisky
