#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/TargetView.h"
#include "input/EventTapController.h"
#include "input/InspectorPopover.h"
#include "input/TheInspectorView.h"
#include "input/TheInputFixture.h"

namespace swisky {
namespace {

TEST(TappedEventAction, ActsOnlyWhileTheInputIsShown) {
    using enum TappedEventAction;
    struct Case {
        CGEventType type;
        bool shown, preventScrolling;
        TappedEventAction action;
    };
    const std::vector<Case> cases{
        {CGEventType::scrollWheel, false, false, pass},
        {CGEventType::scrollWheel, false, true, pass},
        {CGEventType::scrollWheel, true, false, hideTheInputAndPass},
        {CGEventType::scrollWheel, true, true, swallow},
        {CGEventType::mouseMoved, false, false, pass},
        {CGEventType::mouseMoved, true, true, inspectAndPass},
        {CGEventType::tapDisabledByTimeout, false, false, enableTapAndSwallow},
        {CGEventType::tapDisabledByTimeout, true, false, enableTapAndSwallow},
        {CGEventType::tapDisabledByUserInput, true, false, swallow},
        {CGEventType::keyDown, false, false, swallow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tappedEventAction(c.type, c.shown, c.preventScrolling), c.action)
            << static_cast<std::uint32_t>(c.type) << " shown " << c.shown << " prevent " << c.preventScrolling;
}

AccessibilityElement element(std::string title, CGPoint position, CGSize size) {
    return {AccessibilityElementRole::button, "button", std::nullopt, std::nullopt, std::move(title), std::nullopt,
            position, size, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

class EventTapControllerTest : public testing::TheInputTest {
protected:
    void SetUp() override {
        TheInputTest::SetUp();
        AppCore::shared().eventTapController = std::make_shared<EventTapController>();
    }
    void TearDown() override {
        AppCore::shared().eventTapController.reset();
        eventTap().reset();
        inspectorPopover().reset();
        inspectorTimer().reset();
        inspectorCanvas().removeAllSubviews();
        inspectorCanvas().orderOut();
        TheInputTest::TearDown();
    }
    static CGEventRef event(CGEventType type, CGPoint location = {}) {
        auto e = std::make_shared<CGEvent>();
        e->type = type;
        e->location = location;
        return e;
    }
    void showTheInput() {
        theInput->show("", false);
        ASSERT_TRUE(theInput->isVisible());
    }
};

TEST_F(EventTapControllerTest, AScrollPassesWhileHiddenAndClosesAShownInput) {
    EXPECT_TRUE(sim->deliverToTaps(event(CGEventType::scrollWheel)));
    showTheInput();
    EXPECT_TRUE(sim->deliverToTaps(event(CGEventType::scrollWheel)));
    EXPECT_FALSE(theInput->isVisible());
    EXPECT_FALSE(eventTap()->swallowsScrollWheel());
}

TEST_F(EventTapControllerTest, BlockedScrollsAreSwallowedAndTheTapHoldsThemOnlyWhileShown) {
    Settings::preventScrollingWhenSwisking().set(true);
    loop->drain();
    EXPECT_FALSE(eventTap()->swallowsScrollWheel());
    showTheInput();
    EXPECT_TRUE(eventTap()->swallowsScrollWheel());
    EXPECT_FALSE(sim->deliverToTaps(event(CGEventType::scrollWheel)));
    EXPECT_TRUE(theInput->isVisible());

    // Turned off while shown, the next scroll closes The Input.
    Settings::preventScrollingWhenSwisking().set(false);
    loop->drain();
    EXPECT_FALSE(eventTap()->swallowsScrollWheel());
    Settings::preventScrollingWhenSwisking().set(true);
    loop->drain();
    theInput->hide();
    EXPECT_FALSE(eventTap()->swallowsScrollWheel());
}

TEST_F(EventTapControllerTest, APointerMoveInspectsTheSmallestElementUnderItAfterThePass) {
    // Accessibility coordinates; the pointer is at (150, 120) from the top left of the 900-high screen.
    engine->setAllElements(AccessibilityElementSet{element("group", {100, 100}, {300, 200}),
                                                   element("Save", {140, 110}, {40, 20})});
    sim->setMouseLocation({150, 900 - 120});
    showTheInput();
    EXPECT_TRUE(sim->deliverToTaps(event(CGEventType::mouseMoved)));
    EXPECT_TRUE(sim->deliverToTaps(event(CGEventType::mouseMoved)));
    EXPECT_TRUE(inspectorCanvas().subviews().empty());  // drawn on the next pass, once

    loop->advance(0);
    auto views = inspectorCanvas().subviews();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_TRUE(views[0]->isPrimary());
    EXPECT_EQ(inspectorCanvas().frame(), CGRectMake(140, 900 - 130, 40, 20));
    ASSERT_TRUE(inspectorPopover()->isShown());
    EXPECT_EQ(inspectorPopover()->view()->element().title(), "Save");

    // A move over nothing leaves the inspector as it is; a hide takes the highlight and the popover away.
    sim->setMouseLocation({10, 10});
    EXPECT_TRUE(sim->deliverToTaps(event(CGEventType::mouseMoved)));
    loop->advance(0);
    EXPECT_EQ(inspectorPopover()->view()->element().title(), "Save");
    theInput->hide();
    EXPECT_TRUE(inspectorCanvas().subviews().empty());
    EXPECT_FALSE(inspectorPopover()->isShown());
}

TEST_F(EventTapControllerTest, AnInspectorDueAfterAHideShowsNothing) {
    engine->setAllElements(AccessibilityElementSet{element("Save", {140, 110}, {40, 20})});
    sim->setMouseLocation({150, 900 - 120});
    showTheInput();
    sim->deliverToTaps(event(CGEventType::mouseMoved));
    theInput->hide();
    loop->advance(0);
    EXPECT_TRUE(inspectorCanvas().subviews().empty());
    EXPECT_FALSE(inspectorPopover()->isShown());
}

TEST_F(EventTapControllerTest, StartMakesOneTapAndSwitchesItBackOnWhenRunAgain) {
    auto controller = AppCore::shared().eventTapController;
    CGEventTapEnable(eventTap(), false);  // the permission was withdrawn
    AppCore::shared().setUpEventTap();
    EXPECT_EQ(AppCore::shared().eventTapController, controller);
    EXPECT_EQ(sim->liveTapCount(), 1u);
    EXPECT_TRUE(CGEventTapIsEnabled(eventTap()));
}

TEST_F(EventTapControllerTest, ATimedOutTapSwitchesItselfBackOn) {
    sim->timeOutTaps();
    EXPECT_TRUE(CGEventTapIsEnabled(eventTap()));
}

TEST(EventTapCreationDeathTest, ARefusedTapEndsTheProcessWithItsMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto sim = SimDesktop::install();
            sim->setEventTapCreationFails(true);
            createEventTap([](CGEventType, const CGEventRef& e) { return e; });
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "big issue: can't create event tap");
}

}  // namespace
}  // namespace swisky
