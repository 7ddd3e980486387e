#include <gtest/gtest.h>

#include "storedsettings/Settings.h"
#include "engine/TargetView.h"
#include "SwiskyEngineFixture.h"

namespace swisky {
namespace {

using testing::makeElement;

class SwiskyEngineShowingTest : public testing::SwiskyEngineTest {
protected:
    // A running process whose first window (focused and main) has this accessibility frame.
    SimProcess stageApp(pid_t pid, std::optional<std::string> bundleIdentifier, std::optional<CGRect> axWindow) {
        auto app = sim->addProcess(pid, std::move(bundleIdentifier), "App");
        if (axWindow) app.addWindow().setFrame(*axWindow);
        return app;
    }

    void focusAndFront(pid_t focused, pid_t frontmost) {
        sim->setFocusedApplication(focused);
        sim->setFrontmost(frontmost);
    }

    Panel& canvasPanel() { return engine->canvas().panel(); }
    Panel& hazePanel() { return engine->hazeOverWindow().panel(); }
};

// --- prepareCanvas ------------------------------------------------------------------------------

TEST_F(SwiskyEngineShowingTest, PrepareCanvasCoversTheFrontmostWindowsScreenAndDimsIt) {
    stageApp(100, "com.example.Editor", CGRectMake(100, 100, 800, 600));
    focusAndFront(100, 100);
    Settings::hazeOverWindowOpacity().set(0.3);

    engine->prepareCanvas();

    EXPECT_EQ(engine->axFrontmostApplicationPID(), 100);
    EXPECT_EQ(canvasPanel().frame(), kScreenA);
    EXPECT_TRUE(canvasPanel().isVisible());
    EXPECT_EQ(hazePanel().frame(), kScreenA);
    EXPECT_TRUE(hazePanel().isVisible());
    EXPECT_DOUBLE_EQ(hazePanel().alphaValue(), 0.3);
}

TEST_F(SwiskyEngineShowingTest, PrepareCanvasChangesNothingWithoutAFocusedApplicationOrItsBundle) {
    stageApp(100, "com.example.Editor", CGRectMake(100, 100, 800, 600));
    stageApp(400, std::nullopt, CGRectMake(100, 100, 800, 600));
    sim->setFrontmost(100);
    struct Case {
        const char* name;
        std::optional<pid_t> focused;
        bool coreHasAccessibilityEngine = true;
    };
    for (const auto& c : {Case{"no accessibility engine in the core", 100, false}, Case{"no focused application", {}},
                          Case{"focused application not running", 300}, Case{"no bundle identifier", 400}}) {
        sim->setFocusedApplication(c.focused);
        if (!c.coreHasAccessibilityEngine) AppCore::shared().axEngine.reset();
        engine->prepareCanvas();
        AppCore::shared().axEngine = AXEngine2{};
        EXPECT_FALSE(engine->axFrontmostApplicationPID()) << c.name;
        EXPECT_FALSE(canvasPanel().isVisible()) << c.name;
        EXPECT_EQ(canvasPanel().frame(), CGRect{}) << c.name;
        EXPECT_FALSE(hazePanel().isVisible()) << c.name;
    }
}

TEST_F(SwiskyEngineShowingTest, NonActivatingPanelAppsAreJudgedByTheirFocusedWindowOthersByTheFrontmostMainWindow) {
    sim->addScreen(kScreenB);
    stageApp(200, "com.example.Browser", CGRectMake(100, 100, 800, 600));  // on A
    // Accessibility y -200 lies above A's top, on B.
    stageApp(100, "com.apple.Spotlight", CGRectMake(1500, -200, 400, 300));
    focusAndFront(100, 200);

    engine->prepareCanvas();
    EXPECT_EQ(engine->axFrontmostApplicationPID(), 100);
    EXPECT_EQ(canvasPanel().frame(), kScreenB);

    engine->reset();
    sim->addProcess(101, "com.example.Other", "Other").addWindow().setFrame(CGRectMake(1500, -200, 400, 300));
    focusAndFront(101, 200);
    engine->prepareCanvas();
    EXPECT_EQ(engine->axFrontmostApplicationPID(), 200);
    EXPECT_EQ(canvasPanel().frame(), kScreenA);
}

TEST_F(SwiskyEngineShowingTest, WithoutAWindowOnlyTheProcessIsRecorded) {
    stageApp(100, "com.example.Editor", CGRectMake(100, 100, 800, 600));
    focusAndFront(100, 100);
    engine->prepareCanvas();
    engine->reset();
    loop->advance(1);

    stageApp(200, "com.example.Windowless", std::nullopt);
    focusAndFront(200, 200);
    engine->prepareCanvas();

    EXPECT_EQ(engine->axFrontmostApplicationPID(), 200);
    EXPECT_EQ(canvasPanel().frame(), kScreenA);  // where the last opening left it
    EXPECT_FALSE(canvasPanel().isVisible());
    EXPECT_DOUBLE_EQ(hazePanel().alphaValue(), 0);
}

TEST_F(SwiskyEngineShowingTest, WithoutFrontmostApplicationTheRecordedProcessIsAbsent) {
    stageApp(100, "com.example.Editor", CGRectMake(100, 100, 800, 600));
    sim->setFocusedApplication(100);
    sim->setFrontmost(std::nullopt);
    engine->prepareCanvas();
    EXPECT_FALSE(engine->axFrontmostApplicationPID());
    EXPECT_FALSE(canvasPanel().isVisible());  // no main window either
}

TEST_F(SwiskyEngineShowingTest, WithoutSeparateSpacesTheCanvasAlsoCoversTheWholeWindow) {
    sim->addScreen(kScreenB);
    // Top-left on A, reaching over onto B: bottom-left frame (1300, 500, 400, 300).
    stageApp(100, "com.example.Editor", CGRectMake(1300, 100, 400, 300));
    focusAndFront(100, 100);

    sim->setSeparateSpaces(false);
    engine->prepareCanvas();
    EXPECT_EQ(canvasPanel().frame(), CGRectMake(0, 0, 1700, 900));
    EXPECT_EQ(hazePanel().frame(), kScreenA);

    engine->reset();
    sim->setSeparateSpaces(true);
    engine->prepareCanvas();
    EXPECT_EQ(canvasPanel().frame(), kScreenA);
}

TEST_F(SwiskyEngineShowingTest, OnlyTargetsLeavesTheHazeOverWindowAlone) {
    stageApp(100, "com.example.Editor", CGRectMake(100, 100, 800, 600));
    focusAndFront(100, 100);
    Settings::hazeOverWindowStyle().set(HazeOverWindowStyle::onlyTargets);
    CGRect hazeFrameBefore = hazePanel().frame();

    engine->prepareCanvas();
    EXPECT_TRUE(canvasPanel().isVisible());
    EXPECT_EQ(hazePanel().frame(), hazeFrameBefore);
    EXPECT_FALSE(hazePanel().isVisible());

    engine->reset();
    loop->advance(1);
    EXPECT_DOUBLE_EQ(hazePanel().alphaValue(), 0);
}

// --- showTargets and removeTargets ---------------------------------------------------------------

TEST_F(SwiskyEngineShowingTest, ShowTargetsPlacesOneViewPerElementWithTheFirstPrimaryAndAnnouncesIt) {
    sim->setVoiceOver(true);
    engine->canvas().setFrame(CGRectMake(0, 0, 1440, 900), false);
    auto elements = buttons(3);

    engine->showTargets(elements);

    ASSERT_EQ(engine->targets().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& target = engine->targets()[i];
        EXPECT_EQ(target.element, elements[i]);
        ASSERT_TRUE(target.view);
        // Bottom-left within the canvas: 900 - (100 + 20).
        EXPECT_EQ(target.view->targetFrame(), CGRectMake(10 + 50.0 * i, 780, 40, 20));
    }
    EXPECT_EQ(primaryFlags(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(primaryPosition(), 0u);
    EXPECT_EQ(engine->canvas().subviews().size(), 3u);
    EXPECT_TRUE(canvasPanel().isVisible());
    EXPECT_EQ(sim->announcements(),
              (std::vector<SimAnnouncement>{{" T0 ", NSAccessibilityPriorityLevel::high}}));
}

TEST_F(SwiskyEngineShowingTest, TargetOriginsFollowTheCanvasFrame) {
    engine->canvas().setFrame(CGRectMake(100, 200, 1000, 600), false);
    engine->showTargets(buttons(1));
    // x 10 - 100; y 900 - 200 - (100 + 20).
    EXPECT_EQ(engine->targets()[0].view->targetFrame(), CGRectMake(-90, 580, 40, 20));
}

TEST_F(SwiskyEngineShowingTest, ShowTargetsAnnouncesNothingWithVoiceOverOff) {
    engine->showTargets(buttons(2));
    EXPECT_TRUE(sim->announcements().empty());
}

TEST_F(SwiskyEngineShowingTest, ShowingNothingStillOrdersTheCanvasFront) {
    sim->setVoiceOver(true);
    engine->showTargets(buttons(2));
    engine->removeTargets();
    auto announced = sim->announcements().size();

    engine->showTargets({});

    EXPECT_FALSE(engine->primaryTarget());
    EXPECT_TRUE(engine->targets().empty());
    EXPECT_TRUE(engine->canvas().subviews().empty());
    EXPECT_EQ(sim->announcements().size(), announced);
    EXPECT_TRUE(canvasPanel().isVisible());
}

TEST_F(SwiskyEngineShowingTest, ShowingTwiceAppendsBehindTheEarlierTargetsAndMovesThePrimary) {
    engine->showTargets(buttons(2));
    auto second = AccessibilityElementSet{makeElement({.title = "N", .position = {500, 500}})};
    engine->showTargets(second);
    ASSERT_EQ(engine->targets().size(), 3u);
    EXPECT_EQ(engine->targets()[2].element, second[0]);
    EXPECT_EQ(primaryPosition(), 2u);
}

TEST_F(SwiskyEngineShowingTest, WithoutScreensNothingIsPlacedNorShown) {
    sim->setScreens({});
    engine->showTargets(buttons(2));
    EXPECT_TRUE(engine->targets().empty());
    EXPECT_FALSE(engine->primaryTarget());
    EXPECT_TRUE(engine->canvas().subviews().empty());
    EXPECT_FALSE(canvasPanel().isVisible());
}

TEST_F(SwiskyEngineShowingTest, RemoveTargetsEmptiesTheCanvasAndKeepsThePrimaryTarget) {
    engine->showTargets(buttons(2));
    engine->removeTargets();
    EXPECT_TRUE(engine->targets().empty());
    EXPECT_TRUE(engine->canvas().subviews().empty());
    ASSERT_TRUE(engine->primaryTarget());
    EXPECT_EQ(engine->primaryTarget()->element.title(), "T0");
}

// --- reset ------------------------------------------------------------------------------------------

TEST_F(SwiskyEngineShowingTest, ResetEndsTheOpeningAndTwiceIsLikeOnce) {
    stageApp(100, "com.example.Editor", CGRectMake(100, 100, 800, 600));
    focusAndFront(100, 100);
    engine->prepareCanvas();
    engine->setAllElements(buttons(4));
    engine->showTargets(buttons(3));
    inspectorCanvas().addSubview(new TargetView(CGRectMake(0, 0, 10, 10), true));
    inspectorCanvas().orderFrontRegardless();
    ASSERT_TRUE(DisplayEngine{}.cachedMainWindow());

    for (int round = 0; round < 2; ++round) {
        engine->reset();
        loop->advance(1);
        EXPECT_FALSE(engine->axFrontmostApplicationPID());
        EXPECT_TRUE(engine->allElements().empty());
        EXPECT_TRUE(engine->targets().empty());
        EXPECT_FALSE(engine->primaryTarget());
        EXPECT_TRUE(engine->canvas().subviews().empty());
        EXPECT_FALSE(canvasPanel().isVisible());
        EXPECT_DOUBLE_EQ(hazePanel().alphaValue(), 0);
        EXPECT_TRUE(hazePanel().isVisible());  // faded, never ordered out
        EXPECT_FALSE(DisplayEngine{}.cachedMainWindow());
        EXPECT_TRUE(inspectorCanvas().subviews().empty());
        EXPECT_FALSE(inspectorCanvas().panel().isVisible());
    }
}

}  // namespace
}  // namespace swisky
