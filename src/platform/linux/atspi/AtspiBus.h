#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QList>
#include <QVariant>

#include "foundation/AXError.h"
#include "platform/linux/atspi/AtspiPrivateBus.h"
#include "platform/linux/atspi/AtspiRef.h"
#include "platform/linux/atspi/AtspiStallTracker.h"
#include "platform/linux/atspi/AtspiToolkitRules.h"
#include "platform/linux/atspi/AtspiWire.h"

namespace swisky {

// What a call's time follows: a single fact is quick in any live application, so a call that runs
// out of time means the application hangs; a call that visits a whole list or document (a web page
// of thousands of elements) may be slow because of its size while the application is well.
enum class AtspiCallSize { single, bulk };

// The connection to the accessibility bus and the calls every other piece makes over it. Every call
// is bounded by a timeout, and by the reads' deadline where the calling thread has one
// (ReadDeadline); an application whose calls for single facts keep running out of time counts as
// stalled for a while (AtspiStallTracker), and calls to it then fail at once, so a hung application
// costs a timeout or two, not one per element. Safe to use from several threads at once.
class AtspiBus {
public:
    static constexpr int kCallTimeoutMs = 250;

    AtspiBus();
    AtspiBus(const AtspiBus&) = delete;
    AtspiBus& operator=(const AtspiBus&) = delete;

    // Connects on first use (and again after the bus went away, at most once a second).
    bool isConnected();
    // Runs each time the accessibility bus is connected to anew after it went away (its daemon
    // restarted), once this object has forgotten what it knew of the old one: on the thread that
    // noticed, outside the bus's locks.
    void setNewBusHandler(std::function<void()> handler);

    QDBusMessage call(const AtspiRef& ref, const char* interface, const char* method, const QList<QVariant>& args = {},
                      int timeoutMs = kCallTimeoutMs, AtspiCallSize size = AtspiCallSize::single);
    // An asynchronous call; wait on it with `finish`. A stalled or unreachable target gives an
    // already finished error.
    QDBusPendingCall callAsync(const AtspiRef& ref, const char* interface, const char* method,
                               const QList<QVariant>& args = {}, int timeoutMs = kCallTimeoutMs);
    // Single property reads. Qt 6.4 crashes when asked for all properties of an object at once, so
    // GetAll is left to the fetcher, which asks it only of toolkits without crashesOnGetAll.
    QDBusMessage property(const AtspiRef& ref, const char* interface, const char* name);
    QDBusPendingCall propertyAsync(const AtspiRef& ref, const char* interface, const char* name,
                                   int timeoutMs = kCallTimeoutMs);
    // Waits for an asynchronous call and records a timeout of a single fact against its application.
    QDBusMessage finish(const AtspiRef& ref, QDBusPendingCall& pending, AtspiCallSize size = AtspiCallSize::single);

    // The error code a failed reply stands for; success for a normal reply.
    static AXError errorOf(const QDBusMessage& reply);
    static AXError errorOfName(std::string_view errorName);
    bool isStalled(const std::string& bus);
    void forgetStall(const std::string& bus);
    // For calls made over a lent connection: an answer of any kind, or a single fact's call that ran out.
    void noteAnswer(const std::string& bus);
    void noteTimeout(const std::string& bus);

    // A connection lent to one thread for its rounds of calls to one application: the application's
    // private bus where it is ready and free, else one to the accessibility bus. It goes back when the
    // lease ends. Empty when the accessibility bus cannot be reached.
    class Lease {
    public:
        Lease() = default;
        Lease(Lease&& other) noexcept = default;
        Lease& operator=(Lease&& other) noexcept;
        ~Lease();
        AtspiWire* wire() const { return wire_.get(); }
        explicit operator bool() const { return wire_ != nullptr; }
        bool isPrivate() const { return !privateFor_.empty(); }
        // A call over the private bus went unanswered: calls go through the accessibility bus for a while.
        void noteTrouble() { troubled_ = true; }

    private:
        friend class AtspiBus;
        void giveBack();
        AtspiBus* owner_ = nullptr;
        std::unique_ptr<AtspiWire> wire_;
        std::string privateFor_;
        bool troubled_ = false;
    };
    Lease lendWire(const std::string& bus);

    // When the private bus is taken a step further: before a gathering, which does not ask its
    // address (answering may keep the application busy) but waits a moment for a new connection's
    // first answer so as to run on it already; after one, which asks and never waits.
    enum class PrivateBusMoment { beforeGathering, afterGathering };
    static constexpr std::chrono::milliseconds kFirstAnswerPatience{25};
    // Takes the application's private bus a step further: asks its address, connects, checks the
    // first answer, as the moment allows. For background threads.
    void preparePrivateBus(const std::string& bus, PrivateBusMoment moment);
    bool usesPrivateBus(const std::string& bus);
    // The application has answered the address asked and nothing has taken the answer up yet.
    bool privateBusAddressWaitsForTesting(const std::string& bus);

    // The process behind an application's bus name; cached, as unique names are never reused.
    std::optional<pid_t> pidOf(const std::string& bus);
    // The rules of the application's toolkit, by the name and version it reports (cached per bus
    // name; the general rules, not cached, while it does not answer).
    const AtspiToolkitRules& toolkitRules(const std::string& bus);
    // The factor by which the application's toolkit scales what it draws past the frames it reports
    // (frameScale in AtspiFrames): 1 until measured otherwise. Frames read from it are multiplied by it.
    double frameScale(const std::string& bus);
    void setFrameScale(const std::string& bus, double scale);
    // The applications registered with the registry.
    std::vector<AtspiRef> applications();
    // The registered application of a process, if any.
    std::optional<AtspiRef> applicationOfPid(pid_t pid);

    // Registers one event listener with the registry, so that toolkits keep their object cache.
    void ensureEventListener();

private:
    static constexpr std::size_t kMaxIdleWires = 4;
    static constexpr std::chrono::milliseconds kWireConnectTimeout{1000};

    std::optional<QDBusConnection> connection();
    void forgetTheOldBus();
    struct PrivateEntry {
        AtspiPrivateBus state;
        std::optional<QDBusPendingCall> asking;
        std::unique_ptr<AtspiWire> wire;  // null while lent
        std::uint32_t check = 0;          // the call that verifies a new connection
    };

    std::unique_ptr<AtspiWire> takeBusWire();
    std::unique_ptr<AtspiWire> takePrivateWire(const std::string& bus);
    void returnWire(std::unique_ptr<AtspiWire> wire, const std::string& privateFor, bool troubled);
    void takeAddress(const std::string& bus, PrivateEntry& entry, std::chrono::steady_clock::time_point now);
    void verify(PrivateEntry& entry, std::chrono::steady_clock::time_point until);
    void noteReply(const std::string& bus, const QDBusMessage& reply, AtspiCallSize size);
    std::optional<QDBusMessage> refusal(const std::string& bus, int& timeoutMs, AtspiCallSize& size);
    static constexpr const char* kStalled = "stalled";
    static constexpr const char* kDeadlinePassed = "the reads' deadline has passed";
    static constexpr const char* kNoBus = "no accessibility bus";
    static QDBusMessage errorReply(const std::string& bus, QDBusError::ErrorType type, const char* why);
    static bool isOwnAnswer(const QDBusMessage& reply);

    std::mutex connectionMutex_;
    std::optional<QDBusConnection> connection_;
    std::chrono::steady_clock::time_point lastAttempt_{};
    bool listenerRegistered_ = false;
    bool connectedBefore_ = false;
    std::string address_;

    std::mutex handlerMutex_;
    std::function<void()> newBusHandler_;

    std::mutex wiresMutex_;
    std::vector<std::unique_ptr<AtspiWire>> idleWires_;

    std::mutex privateMutex_;
    std::unordered_map<std::string, PrivateEntry> privateBuses_;

    std::mutex cacheMutex_;
    std::unordered_map<std::string, pid_t> pids_;
    std::unordered_map<std::string, const AtspiToolkitRules*> toolkits_;
    std::unordered_map<std::string, double> scales_;
    AtspiStallTracker stalls_;
};

}  // namespace swisky
