#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/ManualRunLoop.h"
#include "foundation/QtRunLoop.h"
#include "foundation/Tasks.h"

namespace swisky {
namespace {

TEST(ManualRunLoop, OneShotAndRepeatingTimersFireInTimeOrder) {
    ManualRunLoop loop;
    std::vector<std::string> fired;
    auto repeating = loop.scheduledTimer(0.28, true, [&](Timer&) { fired.push_back("r@" + std::to_string(loop.now())); });
    loop.scheduledTimer(0.5, false, [&](Timer&) { fired.push_back("once"); });

    loop.advance(0.27);
    EXPECT_TRUE(fired.empty());
    loop.advance(0.3);  // now 0.57: 0.28, 0.5, 0.56
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[1], "once");
    EXPECT_TRUE(repeating->isValid());

    repeating->invalidate();
    loop.advance(5);
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_FALSE(repeating->isValid());
}

TEST(ManualRunLoop, TimerInvalidatingItselfStopsAndOneShotEndsAfterFiring) {
    ManualRunLoop loop;
    int ticks = 0;
    auto timer = loop.scheduledTimer(0.1, true, [&](Timer& t) {
        if (++ticks == 3) t.invalidate();
    });
    loop.advance(1.0);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer->isValid());

    auto once = loop.scheduledTimer(0.1, false, [](Timer&) {});
    EXPECT_TRUE(once->isValid());
    loop.advance(0.1);
    EXPECT_FALSE(once->isValid());
    EXPECT_EQ(loop.pendingTimers(), 0);
}

TEST(ManualRunLoop, FireRunsBlockAtOnceAndDelayedWorkWaitsForTheClock) {
    ManualRunLoop loop;
    int ticks = 0;
    auto timer = loop.scheduledTimer(0.44, true, [&](Timer&) { ++ticks; });
    timer->fire();
    EXPECT_EQ(ticks, 1);
    bool later = false;
    loop.runAfter(0.1, [&] { later = true; });
    loop.advance(0.09);
    EXPECT_FALSE(later);
    loop.advance(0.01);
    EXPECT_TRUE(later);
}

TEST(ManualRunLoop, WorkQueuedFromAnotherThreadRunsWhenDrained) {
    ManualRunLoop loop;
    std::thread::id ranOn;
    auto task = runTask(TaskPriority::high, [&](const TaskHandle&) {
        loop.runSoon([&] { ranOn = std::this_thread::get_id(); });
    });
    ASSERT_TRUE(loop.runUntil([&] { return ranOn != std::thread::id{}; }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    task->wait();
}

TEST(QtRunLoop, TimersAndQueuedWorkRunOnTheEventLoop) {
    QtRunLoop loop;
    int ticks = 0;
    bool queued = false;
    bool delayed = false;
    auto timer = loop.scheduledTimer(0.0, true, [&](Timer& t) {
        if (++ticks == 3) t.invalidate();
    });
    runTask(TaskPriority::high, [&](const TaskHandle&) { loop.runSoon([&] { queued = true; }); });
    loop.runAfter(0.01, [&] { delayed = true; });
    QElapsedTimer clock;
    clock.start();
    while ((ticks < 3 || !queued || !delayed) && clock.elapsed() < 5000) QCoreApplication::processEvents();
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer->isValid());
    EXPECT_TRUE(queued);
    EXPECT_TRUE(delayed);
}

// Runs Qt's event loop until `done` holds, for five seconds at most.
bool processEventsUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) QCoreApplication::processEvents();
    return done();
}

TEST(QtRunLoop, OneShotsFireOnceAndEndWhileCancelledAndFarOffOnesWait) {
    QtRunLoop loop;
    int once = 0;
    int cancelled = 0;
    int farOff = 0;
    bool marker = false;
    // Unreferenced, it lives until it fires; invalidating itself inside its block is harmless.
    std::weak_ptr<Timer> unreferenced = loop.scheduledTimer(0.0, false, [&](Timer& t) {
        ++once;
        t.invalidate();
    });
    auto cancelledTimer = loop.scheduledTimer(0.0, false, [&](Timer&) { ++cancelled; });
    cancelledTimer->invalidate();
    // 2^32 ms and one more: wrapped into an int it would be due after one millisecond.
    const double wrapsToOneMillisecond = 4294967.297;
    auto farOffTimer = loop.scheduledTimer(wrapsToOneMillisecond, false, [&](Timer&) { ++farOff; });
    loop.runAfter(wrapsToOneMillisecond, [&] { ++farOff; });
    auto markerTimer = loop.scheduledTimer(0.05, false, [&](Timer&) { marker = true; });

    ASSERT_TRUE(processEventsUntil([&] { return marker; }));
    EXPECT_EQ(once, 1);
    EXPECT_TRUE(unreferenced.expired());
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(cancelledTimer->isValid());
    EXPECT_EQ(farOff, 0);
    EXPECT_TRUE(farOffTimer->isValid());
    EXPECT_FALSE(markerTimer->isValid());
    farOffTimer->invalidate();
}

}  // namespace
}  // namespace swisky
