#include <gtest/gtest.h>

#include "platform/linux/AtspiStallTracker.h"

namespace swisky {
namespace {

using namespace std::chrono_literals;
using Clock = AtspiStallTracker::Clock;

const std::string kApp = ":1.7";

// What happens to one application's calls, in order, at moments after a start.
struct Event {
    enum Kind { timeout, answer } kind;
    std::chrono::milliseconds at;
};

TEST(AtspiStallTracker, OnlyTimeoutsThatGoOnWithNoAnswerBetweenMakeAStall) {
    struct Case {
        const char* what;
        std::vector<Event> events;
        std::chrono::milliseconds askedAt;
        bool stalled;
    };
    const Case cases[] = {
        {"one call running out: busy for a moment, not hung", {{Event::timeout, 500ms}}, 600ms, false},
        {"a round of calls sent together running out together counts once",
         {{Event::timeout, 500ms}, {Event::timeout, 501ms}, {Event::timeout, 520ms}},
         600ms,
         false},
        {"a later call running out too: hung", {{Event::timeout, 500ms}, {Event::timeout, 1000ms}}, 1001ms, true},
        {"an answer in between: it was only busy",
         {{Event::timeout, 500ms}, {Event::answer, 700ms}, {Event::timeout, 1000ms}},
         1001ms,
         false},
        {"an answer ends a stall",
         {{Event::timeout, 500ms}, {Event::timeout, 1000ms}, {Event::answer, 1100ms}},
         1101ms,
         false},
        {"a stall lasts for its penalty",
         {{Event::timeout, 500ms}, {Event::timeout, 1000ms}},
         1000ms + AtspiStallTracker::kPenalty - 1ms,
         true},
        {"and is over after it",
         {{Event::timeout, 500ms}, {Event::timeout, 1000ms}},
         1000ms + AtspiStallTracker::kPenalty,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AtspiStallTracker tracker;
        auto start = Clock::now();
        for (const auto& event : c.events) {
            if (event.kind == Event::timeout) tracker.noteTimeout(kApp, start + event.at);
            else tracker.noteAnswer(kApp);
        }
        EXPECT_EQ(tracker.isStalled(kApp, start + c.askedAt), c.stalled);
        EXPECT_FALSE(tracker.isStalled(":1.8", start + c.askedAt)) << "another application";
    }
}

TEST(AtspiStallTracker, AfterAStallEndsOneTimeoutIsAgainNotEnough) {
    AtspiStallTracker tracker;
    auto start = Clock::now();
    tracker.noteTimeout(kApp, start);
    tracker.noteTimeout(kApp, start + 500ms);
    ASSERT_TRUE(tracker.isStalled(kApp, start + 600ms));
    auto after = start + 500ms + AtspiStallTracker::kPenalty + 100ms;
    tracker.noteTimeout(kApp, after);
    EXPECT_FALSE(tracker.isStalled(kApp, after + 1ms));
}

}  // namespace
}  // namespace swisky
