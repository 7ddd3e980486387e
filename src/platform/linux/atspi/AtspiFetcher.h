#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/linux/atspi/AtspiBus.h"
#include "platform/linux/atspi/AtspiNode.h"

namespace swisky {

using AtspiDeadline = std::chrono::steady_clock::time_point;

// Localised role names depend on the application and the role only: read once per pair.
class AtspiRoleNames {
public:
    static constexpr std::size_t kMaxNames = 4096;

    bool find(const std::string& bus, std::uint32_t role, std::string& name);
    void store(const std::string& bus, std::uint32_t role, std::string name);
    void clear();

private:
    std::mutex mutex_;
    std::map<std::pair<std::string, std::uint32_t>, std::string> names_;
};

// Some facts of one node to read.
struct AtspiRequest {
    AtspiNode* node;
    AtspiFields fields;
    std::uint32_t tag = 0;  // the caller's, handed back with the request
};

// Where requests are sent and handed back answered, one at a time as each is done.
class AtspiRequestStream {
public:
    virtual ~AtspiRequestStream() = default;
    virtual void start(const AtspiRequest& request, AtspiDeadline deadline) = 0;
    // The requests done since the last call, waiting for one until the deadline; empty once
    // nothing is left in flight.
    virtual std::vector<AtspiRequest> next(AtspiDeadline deadline) = 0;
    virtual bool idle() const = 0;
};

// Reads facts of many nodes at once: every call is sent before the first answer is awaited, and
// each answer at once sends what it makes possible, so the application is never left idle waiting
// for a round to end.
class AtspiFetcher : public AtspiRequestStream {
public:
    using Request = AtspiRequest;

    // How long one call may wait. A live read (perhaps on the main thread) waits one call's timeout at
    // most; a gathering runs in the background and lets a call wait up to its deadline.
    enum class Patience { call, deadline };

    AtspiFetcher(AtspiBus& bus, AtspiRoleNames& roleNames, Patience patience = Patience::call);
    ~AtspiFetcher() override;
    AtspiFetcher(const AtspiFetcher&) = delete;
    AtspiFetcher& operator=(const AtspiFetcher&) = delete;

    // Fills the requested fields that are not yet settled; a field that cannot be read records why.
    // Fields that depend on others (child states on children, the parent's role on the parent, the
    // role name on the role) are asked once those are in.
    void fetch(const std::vector<Request>& requests, AtspiDeadline deadline);

    // The same as a stream: `start` sends a request's calls at once, `next` waits for answers and
    // hands back the requests that are done (their fields settled, or no further to go), so that
    // the caller can start what they make possible. Empty once nothing is left in flight.
    void start(const Request& request, AtspiDeadline deadline) override;
    std::vector<Request> next(AtspiDeadline deadline) override;
    bool idle() const override { return active_.empty(); }

    // Calls of the caller's own, sent over the same connections and awaited while the stream's
    // answers are read as they come; one reply per call, empty where none came in time. A call for
    // a single fact that runs out counts against its application, as any call of the stream.
    std::vector<AtspiWireReply> call(std::vector<AtspiWireCall> calls, AtspiCallSize size, AtspiDeadline deadline);

private:
    struct Pending {
        AtspiNode* node;
        AtspiField field;
        AtspiRef target;
        AtspiWire* wire = nullptr;
        std::uint32_t serial = 0;  // 0: never sent
        std::size_t index = 0;     // the child, for child states
        std::size_t request = 0;
        AtspiDeadline until{};
        // A call of the caller's own: where its reply goes, instead of a node's field.
        std::vector<AtspiWireReply>* replies = nullptr;
        AtspiCallSize size = AtspiCallSize::single;
    };
    struct Active {
        Request request;
        int outstanding = 0;
        int rounds = 0;  // steps sent
    };
    struct Expiry {
        AtspiDeadline until;
        AtspiWire* wire;
        std::uint32_t serial;
    };
    void advance(std::size_t request, AtspiDeadline deadline);
    bool sendStep(std::size_t request, AtspiDeadline deadline);
    void awaitReplies(AtspiDeadline deadline);
    void complete(AtspiWire* wire, std::uint32_t serial, AtspiWireReply* reply, AtspiDeadline deadline);
    void release();
    void send(AtspiNode& node, AtspiField field, AtspiDeadline deadline, std::size_t request);
    void issue(std::size_t request, AtspiWireCall call, AtspiNode& node, AtspiField field, std::size_t index,
               AtspiDeadline deadline);
    bool dispatch(Pending& pending, const AtspiWireCall& call, AtspiDeadline deadline);
    void noteOutcome(const Pending& pending, const AtspiWireReply* reply, bool bulk);
    void receive(Pending& pending, AtspiWireReply* answer);
    void receiveProperties(AtspiNode& node, const AtspiWireReply& reply, AXError error);
    int timeoutMs(AtspiDeadline deadline) const;

    AtspiBus& bus_;
    AtspiRoleNames& roleNames_;
    Patience patience_;
    // One lent connection per application called, kept for the rounds of one fetch.
    std::unordered_map<std::string, AtspiBus::Lease> leases_;
    std::vector<AtspiBus::Lease> retired_;
    std::size_t nextRequest_ = 0;
    std::unordered_map<std::size_t, Active> active_;
    std::vector<std::size_t> finished_;
    std::unordered_map<AtspiWire*, std::unordered_map<std::uint32_t, Pending>> inFlight_;
    std::deque<Expiry> expiries_;  // in the order sent, which is the order their time runs out
    std::vector<Pending> unsent_;
};

// How long a call of a gathering may wait: the rest of the deadline. An application busy with a
// large document (a browser laying out a page) answers late but answers, and the gathering should
// have its answers; one that hangs costs no more than the deadline.
int callTimeoutMs(AtspiDeadline deadline);
// Milliseconds left before a deadline; zero once it has passed.
int millisecondsLeft(AtspiDeadline deadline);
// A live read (outside a gathering's snapshot): two calls' time in all, never past the reads'
// deadline (ReadDeadline), and on the main thread one call's timeout per call.
AtspiDeadline liveDeadline();
AtspiFetcher::Patience livePatience();

}  // namespace swisky
