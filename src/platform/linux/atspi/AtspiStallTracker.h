#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace swisky {

// Which applications count as stalled, so that calls to them fail at once instead of each waiting
// out its timeout. An application is stalled when its calls for single facts keep running out of
// time with no answer in between: one call running out is not enough, as an application busy for
// a moment (a browser laying out a large page) answers again soon, and calls sent together that
// run out together count once. An application becoming stalled, and answering again, is logged
// once each time under "swisky.atspi.stall". Safe to use from several threads at once.
class AtspiStallTracker {
public:
    using Clock = std::chrono::steady_clock;
    // A second call running out this long after the first confirms the stall.
    static constexpr std::chrono::milliseconds kConfirmAfter{250};
    // How long calls to a stalled application fail at once.
    static constexpr std::chrono::milliseconds kPenalty{2000};
    // Unique bus names are never reused: past this many records the old ones are forgotten.
    static constexpr std::size_t kMaxRecords = 256;

    void noteTimeout(const std::string& bus, Clock::time_point now);
    // Any answer, even an error, shows the application alive.
    void noteAnswer(const std::string& bus);
    bool isStalled(const std::string& bus, Clock::time_point now);
    void forget(const std::string& bus);
    // Forgets every application (the bus they were on is gone).
    void clear();

private:
    struct Record {
        Clock::time_point firstTimeout;
        bool stalled = false;
        Clock::time_point stalledUntil;
    };

    void updateAnyRecords();  // under the lock

    std::mutex mutex_;
    std::unordered_map<std::string, Record> records_;
    // Stalls logged and not yet answered: a penalty running out is no recovery, the next answer is.
    std::unordered_set<std::string> reported_;
    // Lets an answer skip the lock while nothing is recorded or reported, which is nearly always.
    std::atomic<bool> anyRecords_{false};
};

}  // namespace swisky
