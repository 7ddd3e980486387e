#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QString>

#include "platform/linux/atspi/AtspiStallTracker.h"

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

// The tracker's log lines while it lives.
class StallLog {
public:
    StallLog() { previous_ = qInstallMessageHandler(&StallLog::record); }
    ~StallLog() {
        qInstallMessageHandler(previous_);
        lines().clear();
    }
    static std::vector<std::string>& lines() {
        static std::vector<std::string> recorded;
        return recorded;
    }

private:
    static void record(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (context.category && std::string(context.category) == "swisky.atspi.stall")
            lines().push_back(message.toStdString());
    }
    QtMessageHandler previous_ = nullptr;
};

class AtspiStallLog : public ::testing::Test {
protected:
    // Two timeouts far enough apart to confirm a stall, the second at `at`.
    void stallAt(Clock::time_point at) {
        tracker.noteTimeout(kApp, at - 500ms);
        tracker.noteTimeout(kApp, at);
    }

    StallLog log;
    AtspiStallTracker tracker;
    const Clock::time_point start = Clock::now();
};

TEST_F(AtspiStallLog, LogsAStallAndTheRecoveryOnceEach) {
    stallAt(start);
    tracker.noteTimeout(kApp, start + 400ms);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("stopped answering"), std::string::npos);
    EXPECT_NE(log.lines()[0].find(kApp), std::string::npos) << "names the bus";

    // The penalty running out and the timeouts going on is still the same stall.
    auto later = start + AtspiStallTracker::kPenalty + 100ms;
    EXPECT_FALSE(tracker.isStalled(kApp, later));
    stallAt(later + 500ms);
    ASSERT_TRUE(tracker.isStalled(kApp, later + 501ms));
    EXPECT_EQ(log.lines().size(), 1u);

    tracker.noteAnswer(kApp);
    tracker.noteAnswer(kApp);
    tracker.noteAnswer(":1.8");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[1].find("answers again"), std::string::npos);

    // A new stall after the recovery is logged again; a timeout of another application is not.
    tracker.noteTimeout(":1.8", later + 600ms);
    stallAt(later + 1100ms);
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(AtspiStallLog, AnApplicationLeavingLogsNoRecovery) {
    stallAt(start);
    tracker.forget(kApp);
    tracker.noteAnswer(kApp);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace swisky
