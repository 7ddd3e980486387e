#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/linux/atspi/AtspiSnapshot.h"

namespace swisky {
namespace {

using namespace std::chrono_literals;

const AtspiRef kWindow{":1.7", "/window"};

AtspiSnapshotRef snapshotOf(const AtspiRef& window) {
    auto snapshot = std::make_shared<AtspiSnapshot>();
    snapshot->window = window;
    snapshot->builtAt = std::chrono::steady_clock::now();
    snapshot->nodes[window].ref = window;
    return snapshot;
}

// One thread gathers a window while the others that ask for it wait for the same result. A gathering
// that never ended (a tree that loops) held every thread that asked for the window after it, until
// the pool had none left: the wait is bounded whatever the gathering does.
TEST(AtspiSnapshotCacheTest, AWaitForAnotherThreadsGatheringEndsAtItsLimit) {
    AtspiSnapshotCache cache;
    std::promise<void> release;
    std::promise<void> building;
    auto builder = std::async(std::launch::async, [&] {
        return cache.snapshotOfWindow(kWindow, [&] {
            building.set_value();
            release.get_future().wait();
            return snapshotOf(kWindow);
        }, std::chrono::steady_clock::now() + 1h);
    });
    building.get_future().wait();

    bool builtAgain = false;
    auto waited = cache.snapshotOfWindow(kWindow, [&] {
        builtAgain = true;
        return snapshotOf(kWindow);
    }, std::chrono::steady_clock::now() + 20ms);
    EXPECT_EQ(waited, nullptr) << "nothing while the other gathering goes on";
    EXPECT_FALSE(builtAgain) << "one gathering of a window at a time";

    release.set_value();
    auto built = builder.get();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(cache.snapshotOfWindow(kWindow, [] { return AtspiSnapshotRef(); }, std::chrono::steady_clock::now()), built)
        << "the gathering that ended serves the next reads";
}

}  // namespace
}  // namespace swisky
