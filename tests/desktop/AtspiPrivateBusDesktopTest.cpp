#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include "DesktopTestSupport.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/atspi/AtspiElement.h"
#include "platform/linux/atspi/AtspiSnapshotBuilder.h"

namespace swisky::desktop {
namespace {

constexpr auto kDeadline = std::chrono::milliseconds(1500);

// Gatherings of the sample's window with a bus of their own, so that its private bus starts unasked.
class AtspiPrivateBusDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SampleApp::shared().activate());
        AtspiAccessibility ax;
        Value window;
        ASSERT_TRUE(waitUntil(
            [&] {
                return ax.copyAttributeValue(ax.applicationElement(SampleApp::shared().pid()), "AXFocusedWindow",
                                             window) == kAXErrorSuccess;
            },
            10s));
        window_ = atspiElementOf(window.asElement())->ref();
    }

    AtspiSnapshotRef gather() {
        AtspiSnapshotBuilder builder(bus_, names_, false);
        return builder.build(window_, std::chrono::steady_clock::now() + kDeadline);
    }

    // The private bus is asked after a gathering and taken up by the ones after it.
    bool reachPrivateBus() {
        return waitUntil(
            [&] {
                bus_.preparePrivateBus(window_.bus, AtspiBus::PrivateBusMoment::afterGathering);
                return bus_.usesPrivateBus(window_.bus);
            },
            10s);
    }

    AtspiBus bus_;
    AtspiRoleNames names_;
    AtspiRef window_;
};

TEST_F(AtspiPrivateBusDesktopTest, GatheringsMoveToThePrivateBusAndReadTheSame) {
    auto overBus = gather();
    ASSERT_TRUE(overBus);
    EXPECT_FALSE(bus_.usesPrivateBus(window_.bus)) << "never awaited by the first gathering";
    ASSERT_TRUE(reachPrivateBus()) << "the GTK sample offers a private bus";
    auto overPrivate = gather();
    ASSERT_TRUE(overPrivate);
    EXPECT_TRUE(bus_.usesPrivateBus(window_.bus));
    ASSERT_GT(overBus->nodes.size(), 20u);
    EXPECT_EQ(overPrivate->nodes.size(), overBus->nodes.size());
    for (const auto& [ref, node] : overBus->nodes) {
        const auto* same = overPrivate->find(ref);
        ASSERT_TRUE(same) << ref.path;
        EXPECT_EQ(same->role, node.role) << ref.path;
        EXPECT_EQ(same->name, node.name) << ref.path;
        EXPECT_EQ(same->states, node.states) << ref.path;
        EXPECT_EQ(same->children, node.children) << ref.path << ": references still name the application's bus name";
    }
}

// The second opening of The Input already runs on the private bus, not the third: the gathering that
// takes up the address gives the new connection's first answer a moment.
TEST_F(AtspiPrivateBusDesktopTest, TheGatheringAfterTheOneThatAskedRunsOnThePrivateBus) {
    ASSERT_TRUE(gather());
    ASSERT_TRUE(waitUntil([&] { return bus_.privateBusAddressWaitsForTesting(window_.bus); }, 10s));
    auto second = gather();
    ASSERT_TRUE(second);
    EXPECT_TRUE(bus_.usesPrivateBus(window_.bus));
    EXPECT_GT(second->nodes.size(), 20u);
}

TEST_F(AtspiPrivateBusDesktopTest, AStoppedApplicationCostsNoMoreOnItsPrivateBusAndIsThenReadOverTheBus) {
    gather();
    ASSERT_TRUE(reachPrivateBus());
    ASSERT_EQ(::kill(SampleApp::shared().pid(), SIGSTOP), 0);
    auto start = std::chrono::steady_clock::now();
    auto stopped = gather();
    auto elapsed = std::chrono::steady_clock::now() - start;
    ::kill(SampleApp::shared().pid(), SIGCONT);
    EXPECT_LT(elapsed, kDeadline + std::chrono::milliseconds(500));
    EXPECT_FALSE(bus_.usesPrivateBus(window_.bus)) << "a private bus that went silent is left";

    bus_.forgetStall(window_.bus);
    auto again = gather();
    ASSERT_TRUE(again);
    EXPECT_GT(again->nodes.size(), 20u) << "read over the accessibility bus meanwhile";
    EXPECT_FALSE(bus_.usesPrivateBus(window_.bus));
}

}  // namespace
}  // namespace swisky::desktop
