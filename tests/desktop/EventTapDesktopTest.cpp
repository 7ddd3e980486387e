#include <gtest/gtest.h>

#include "DesktopTestSupport.h"
#include "TheInputWiring.h"
#include "X11Grabs.h"
#include "core/AppCore.h"
#include "storedsettings/Settings.h"
#include "engine/Canvas.h"
#include "engine/SwiskyEngine.h"
#include "input/EventTapController.h"
#include "input/InspectorPopover.h"
#include "input/Preloading.h"
#include "input/TheInspectorView.h"
#include "input/TheInput.h"
#include "input/ToggleTheInput.h"

namespace swisky::desktop {
namespace {

// The core as start leaves it, with the event tap, over the sample application.
class EventTapDesktopTest : public ::testing::Test, protected TheInputWiring {
protected:
    void SetUp() override {
        ASSERT_TRUE(app().activate());
        wire();
        auto& core = AppCore::shared();
        if (!core.eventTapController) core.eventTapController = std::make_shared<EventTapController>();
        CGEventTapEnable(eventTap(), true);
        auto notes = app().frameOf("Notes");
        ASSERT_TRUE(notes);
        ASSERT_TRUE(runTool("xdotool", {"mousemove", std::to_string(int(notes->midX())), std::to_string(int(notes->midY()))}));
    }
    void TearDown() override {
        if (theInput) theInput->hide();
        waitUntil([] { return !eventTap()->swallowsScrollWheel(); }, 2s);
        unwire([] { runEventsFor(100ms); });  // the task's last step reaches the main thread
        Settings::preventScrollingWhenSwisking().set(false);
    }
    SampleApp& app() { return SampleApp::shared(); }
    void open() {
        ASSERT_TRUE(toggleTheInput(*engine, *theInput));
        ASSERT_TRUE(theInput->isVisible());
    }
    bool scrollReachesTheSample() {
        auto since = app().activations().size();
        EXPECT_TRUE(runTool("xdotool", {"click", "5"}));
        return app().waitForNewActivation("scroll Notes", since, 1500ms);
    }
};

TEST_F(EventTapDesktopTest, AScrollClosesTheInputAndReachesTheApplication) {
    open();
    EXPECT_TRUE(scrollReachesTheSample());
    EXPECT_TRUE(waitUntil([&] { return !theInput->isVisible(); }, 3s));
}

// The swallowing starts and ends with The Input's showing and hiding, before anything else runs:
// a scroll right after the opening is swallowed, one right after the closing goes through.
TEST_F(EventTapDesktopTest, WithScrollingBlockedTheScrollIsSwallowedAndTheInputStays) {
    Settings::preventScrollingWhenSwisking().set(true);
    open();
    EXPECT_TRUE(eventTap()->swallowsScrollWheel());
    EXPECT_FALSE(anotherClientCanGrabButton(5)) << "the scroll buttons were not grabbed at the opening";
    EXPECT_FALSE(scrollReachesTheSample());
    EXPECT_TRUE(theInput->isVisible());
    saveScreenshot("event-tap-scroll-swallowed");

    theInput->hide();
    EXPECT_FALSE(eventTap()->swallowsScrollWheel());
    EXPECT_TRUE(anotherClientCanGrabButton(5)) << "the scroll buttons stayed grabbed after the closing";
    EXPECT_TRUE(scrollReachesTheSample());
}

TEST_F(EventTapDesktopTest, ThePointerOverAGatheredElementShowsTheInspector) {
    open();
    auto save = app().frameOf("Save");
    ASSERT_TRUE(save);
    // Gathering runs in the background; the pointer moves once the elements are in.
    ASSERT_TRUE(waitUntil([&] { return !engine->allElements().empty(); }, 20s));
    // Through XTest, as a real mouse moves (a pointer warp makes no device motion for the tap to see).
    CGEventPost(CGEventTapLocation::hid,
                CGEventCreateMouseEvent(nullptr, CGEventType::mouseMoved, {save->midX(), save->midY()}, CGMouseButton::left));
    ASSERT_TRUE(waitUntil([] { return inspectorPopover() && inspectorPopover()->isShown(); }, 3s));
    EXPECT_EQ(inspectorPopover()->view()->element().title(), "Save");
    saveScreenshot("event-tap-inspector");
    theInput->hide();
    EXPECT_TRUE(waitUntil([] { return !inspectorPopover()->isShown(); }, 3s));
}

}  // namespace
}  // namespace swisky::desktop
