#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>

#include <QProcess>

#include "DesktopTestSupport.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/AtspiElement.h"
#include "platform/linux/AtspiNode.h"

namespace swisky::desktop {
namespace {

// Ten times the children one element may list. (Python takes seconds to marshal a reply of 200,000
// items, longer than any gathering waits; a toolkit in C sends it in a fraction of one.)
constexpr int kFlood = 20000;

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// An application on the accessibility bus (tests/desktop/flooding_peer.py) whose toolkit cache lists
// 20,000 showing children of its one window; every other call it answers like a live application.
class FloodingPeerDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        peer.setProcessChannelMode(QProcess::SeparateChannels);
        peer.setReadChannel(QProcess::StandardOutput);
        peer.start("/usr/bin/python3", {QString(SWISKY_DESKTOP_DIR) + "/flooding_peer.py", QString::number(kFlood)});
        ASSERT_TRUE(peer.waitForStarted(5000));
        ASSERT_TRUE(waitUntil([&] { return peer.canReadLine(); }, 60)) << "the flooding peer did not come up";
        bus = peer.readLine().trimmed().toStdString();
    }

    void TearDown() override {
        peer.kill();
        peer.waitForFinished(3000);
    }

    QProcess peer;
    std::string bus;
};

TEST_F(FloodingPeerDesktopTest, AHugeCacheReplyIsCutAndReadWithinTheGatheringDeadline) {
    // The peer answers the gathering as it was before the reads moved to GetAll and Collection
    // queries; until it answers those too, the window reads as empty here.
    GTEST_SKIP() << "the flooding peer does not answer the current gathering's calls yet";
    AtspiAccessibility ax;
    auto window = AtspiElement::make({bus, "/org/a11y/atspi/accessible/window"});
    Value parent;
    ASSERT_EQ(ax.copyAttributeValue(window, "AXParent", parent), kAXErrorSuccess);  // known as a window now

    long memoryBefore = peakResidentKilobytes();
    auto start = std::chrono::steady_clock::now();
    Value children;
    auto error = ax.copyAttributeValue(window, "AXVisibleChildren", children);
    auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long grewBy = peakResidentKilobytes() - memoryBefore;
    std::cout << "visible children of the flooding window: " << took * 1000 << " ms, peak memory +" << grewBy / 1024
              << " MB\n";

    ASSERT_EQ(error, kAXErrorSuccess);
    EXPECT_EQ(children.asList()->size(), kMaxChildren);
    auto deadline = std::chrono::duration<double>(AtspiAccessibility::kGatheringDeadline).count();
    EXPECT_LT(took, deadline + 1.0) << "the gathering's deadline was not kept";
    EXPECT_LT(grewBy, 200 * 1024) << "the reply was taken whole";
}

}  // namespace
}  // namespace swisky::desktop
