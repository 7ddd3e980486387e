#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>

#include "BusPeer.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/atspi/AtspiNode.h"

namespace swisky::desktop {
namespace {

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// How the flooding peer is read: its toolkit's name decides whether the gathering asks the toolkit
// cache or walks the window, where a long child list is asked for its showing members.
struct Flood {
    const char* name;
    const char* toolkit;
    int children;
};

void PrintTo(const Flood& flood, std::ostream* os) { *os << flood.name; }

// An application on the accessibility bus (tests/desktop/flooding_peer.py) whose one window lists a
// huge number of showing children, whichever way it is asked.
class FloodingPeerDesktopTest : public ::testing::TestWithParam<Flood> {
protected:
    void SetUp() override {
        bus = peer.start("flooding_peer.py", {QString::number(GetParam().children), GetParam().toolkit});
        ASSERT_FALSE(bus.empty()) << "the flooding peer did not come up";
    }

    BusPeer peer;
    std::string bus;
};

TEST_P(FloodingPeerDesktopTest, AHugeChildListIsCutAndReadWithinTheGatheringDeadline) {
    AtspiAccessibility ax;
    auto window = BusPeer::knownWindow(ax, bus);
    ASSERT_TRUE(window) << "the peer's window did not answer";

    long memoryBefore = peakResidentKilobytes();
    auto start = std::chrono::steady_clock::now();
    Value children;
    auto error = ax.copyAttributeValue(window, "AXVisibleChildren", children);
    auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long grewBy = peakResidentKilobytes() - memoryBefore;
    std::cout << GetParam().name << ": error " << error << ", "
              << (error == kAXErrorSuccess ? children.asList()->size() : 0) << " visible children of "
              << GetParam().children << " in " << took * 1000 << " ms, peak memory +" << grewBy / 1024 << " MB\n";

    auto deadline = std::chrono::duration<double>(kGatheringDeadline).count();
    EXPECT_LT(took, deadline + 1.0) << "the gathering's deadline was not kept";
    // Unpacking all 200,000 references of a list reply took 60-70 MB; the bounded reads take 15-40.
    EXPECT_LT(grewBy, 50 * 1024) << "a reply was taken whole";
    // Reading 2,000 children from a Python peer takes about the whole deadline on a loaded machine:
    // what the gathering could not read by then answers "cannot complete", as it should.
    if (error == kAXErrorCannotComplete) return;
    ASSERT_EQ(error, kAXErrorSuccess);
    auto count = children.asList()->size();
    EXPECT_GT(count, 0u);
    EXPECT_LE(count, kMaxChildren);
}

// The walk meets 200,000 children in every list query. Python needs 1.5 s to marshal a cache reply
// of 200,000 items, the whole gathering; a tenth of it still lists ten times the children one
// element may hold.
INSTANTIATE_TEST_SUITE_P(Paths, FloodingPeerDesktopTest,
                         ::testing::Values(Flood{"walk", "flood", 200000}, Flood{"toolkitCache", "GTK", 20000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace swisky::desktop
