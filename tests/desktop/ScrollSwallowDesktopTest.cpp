#include <gtest/gtest.h>

#include "DesktopTestSupport.h"
#include "X11Grabs.h"
#include "platform/Events.h"

namespace swisky::desktop {
namespace {

bool anotherClientCanGrabTheWheel() { return anotherClientCanGrabButton(4); }

class ScrollSwallowDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app().activate());
        auto notes = app().frameOf("Notes");
        ASSERT_TRUE(notes);
        ASSERT_TRUE(runTool("xdotool", {"mousemove", std::to_string(int(notes->midX())), std::to_string(int(notes->midY()))}));
        tap = CGEventTapCreate(CGEventMaskBit(CGEventType::scrollWheel), [this](CGEventType, const CGEventRef& event) {
            ++scrollsSeen;
            return event;
        });
        ASSERT_TRUE(tap);
    }
    SampleApp& app() { return SampleApp::shared(); }
    // Scrolls once over the notes; answers whether the sample saw it (the tap sees it either way).
    bool scrollReachesTheSample() {
        auto since = app().activations().size();
        int before = scrollsSeen;
        EXPECT_TRUE(runTool("xdotool", {"click", "5"}));
        EXPECT_TRUE(waitUntil([&] { return scrollsSeen > before; }, 3s)) << "the tap observes every scroll";
        return app().waitForNewActivation("scroll Notes", since, 1500ms);
    }
    CFMachPortRef tap;
    int scrollsSeen = 0;
};

TEST_F(ScrollSwallowDesktopTest, ScrollsAreKeptFromApplicationsOnlyWhileTheTapSwallowsThem) {
    EXPECT_TRUE(scrollReachesTheSample());

    CGEventTapSetSwallowsScrollWheel(tap, true);
    EXPECT_FALSE(anotherClientCanGrabTheWheel());
    EXPECT_FALSE(scrollReachesTheSample());

    // A disabled tap (permission withdrawn) lets them through, and holds nothing.
    CGEventTapEnable(tap, false);
    EXPECT_TRUE(anotherClientCanGrabTheWheel());
    CGEventTapEnable(tap, true);
    EXPECT_FALSE(anotherClientCanGrabTheWheel());

    CGEventTapSetSwallowsScrollWheel(tap, false);
    EXPECT_TRUE(anotherClientCanGrabTheWheel());
    EXPECT_TRUE(scrollReachesTheSample());
}

TEST_F(ScrollSwallowDesktopTest, ATapThatGoesAwayLeavesTheWheelFree) {
    CGEventTapSetSwallowsScrollWheel(tap, true);
    ASSERT_FALSE(anotherClientCanGrabTheWheel());
    tap.reset();
    EXPECT_TRUE(anotherClientCanGrabTheWheel());
}

}  // namespace
}  // namespace swisky::desktop
