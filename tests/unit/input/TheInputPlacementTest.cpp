#include <gtest/gtest.h>

#include "input/ClampedOrigin.h"
#include "input/ToggleTheInput.h"
#include "platform/Panel.h"
#include "TheInputFixture.h"

namespace swisky {
namespace {

constexpr CGSize kPanel{300, 40};
const Screen kScreen(CGRectMake(0, 0, 1440, 900));

TEST(ClampedOrigin, PutsThePanelJustAboveTheAnchorWithinTheSidesAndTopOfTheScreen) {
    struct Case {
        const char* name;
        FocusedWindow window;
        CGSize panel;
        CGPoint origin;
    };
    const Case cases[] = {
        {"inside", FocusedWindow(1, std::nullopt, 100, 700, 500, 400), kPanel, {100, 700}},
        {"near the top: lowered to fit", FocusedWindow(1, std::nullopt, 100, 880, 500, 400), kPanel, {100, 860}},
        {"left of the screen", FocusedWindow(1, std::nullopt, -20, 500, 500, 400), kPanel, {0, 500}},
        {"near the right edge", FocusedWindow(1, std::nullopt, 1300, 500, 500, 400), kPanel, {1140, 500}},
        {"exactly touching the right edge counts as past it", FocusedWindow(1, std::nullopt, 1140, 500, 5, 5), kPanel,
         {1140, 500}},
        {"below the bottom: never raised", FocusedWindow(1, std::nullopt, 100, -100, 500, 400), kPanel, {100, -100}},
        {"wider than the screen: right-aligned, past the left edge", FocusedWindow(1, std::nullopt, 10, 500, 5, 5),
         {1600, 40}, {-160, 500}},
        {"wider than the screen, anchor left of it: left edge wins", FocusedWindow(1, std::nullopt, -5, 500, 5, 5),
         {1600, 40}, {0, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clampedOriginAboveWindow(c.window, kScreen, c.panel), c.origin);
    }
    EXPECT_EQ(clampedOrigin(FocusedMouse{1500, 950}, Screen(CGRectMake(1440, 0, 1920, 1200)), kPanel),
              (CGPoint{1500, 950}))
        << "a second screen's own origin bounds the panel";
}

class TheInputPlacementTest : public testing::TheInputTest {
protected:
    void SetUp() override {
        TheInputTest::SetUp();
        theInput->panel().setFrame({{500, 500}, kPanel}, false);
    }

    // A focused, frontmost application whose window's top-left corner is at (minX, maxY), bottom-left coordinates.
    SimProcess stageWindow(pid_t pid, double minX, double maxY, std::optional<std::string> bundle = "com.example.App") {
        auto app = sim->addProcess(pid, std::move(bundle), "App");
        app.addWindow().setFrame(CGRectMake(minX, 900 - maxY, 600, 400));
        sim->setFocusedApplication(pid);
        sim->setFrontmost(pid);
        return app;
    }

    CGPoint origin() const { return theInput->panel().frame().origin; }
};

TEST_F(TheInputPlacementTest, AboveWindowUsesTheWindowsTopLeftCornerClamped) {
    stageWindow(100, 1300, 500);
    theInput->placeAndShow();
    EXPECT_EQ(origin(), (CGPoint{1140, 500}));
    EXPECT_TRUE(theInput->isVisible());
    EXPECT_TRUE(theInput->panel().isKeyWindow());
}

TEST_F(TheInputPlacementTest, FixedStaysWhereTheUserLeftIt) {
    stageWindow(100, 100, 700);
    theInput->inputPosition = InputPosition::fixed;
    theInput->panel().setFrame({{42, 84}, kPanel}, false);  // dragged there
    theInput->placeAndShow();
    EXPECT_EQ(origin(), (CGPoint{42, 84}));
}

TEST_F(TheInputPlacementTest, ShownWhereItStandsWhenAnythingAboutTheAnchorIsMissing) {
    struct Case {
        const char* name;
        InputPosition position;
        std::function<void(SimDesktop&)> stage;
    };
    const Case cases[] = {
        {"no focused application", InputPosition::aboveWindow, [](SimDesktop& sim) { sim.setFocusedApplication({}); }},
        {"no bundle identifier", InputPosition::aboveWindow,
         [](SimDesktop& sim) {
             sim.addProcess(300, std::nullopt, "Anonymous").addWindow().setFrame(CGRectMake(10, 10, 100, 100));
             sim.setFocusedApplication(300);
             sim.setFrontmost(300);
         }},
        {"no window", InputPosition::aboveWindow,
         [](SimDesktop& sim) {
             sim.addProcess(301, "com.example.Windowless", "Windowless");
             sim.setFocusedApplication(301);
             sim.setFrontmost(301);
         }},
        {"no focused input", InputPosition::aboveInput,
         [](SimDesktop& sim) {
             sim.addProcess(302, "com.example.App", "App").addWindow().setFrame(CGRectMake(10, 10, 100, 100));
             sim.setFocusedApplication(302);
             sim.setFrontmost(302);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayEngine{}.forgetFocusedObjects();
        theInput->inputPosition = c.position;
        c.stage(*sim);
        theInput->show("", true);
        EXPECT_EQ(origin(), (CGPoint{500, 500}));
        EXPECT_TRUE(theInput->isVisible());
        theInput->hide();
    }
    EXPECT_EQ(posted(SwiskyInputDidAppear), std::size(cases)) << "an opening without an anchor still announces itself";
}

TEST_F(TheInputPlacementTest, AboveInputIsBoundedByTheWindowsScreenNotTheInputs) {
    sim->addScreen(CGRectMake(1440, 0, 1920, 1200));
    auto app = stageWindow(100, 100, 700);
    // The input sits on the second screen, near its right edge; the window is on the first.
    auto input = app.addChild({{"AXRole", "AXTextField"}, {"AXPosition", CGPoint{3300, 300}}});
    sim->setFocusedElement(input);
    theInput->inputPosition = InputPosition::aboveInput;
    theInput->placeAndShow();
    EXPECT_EQ(origin(), (CGPoint{1140, 600}));
}

// An application that has not answered yet: The Input opens where it stands at once and moves above
// the input once the answer comes; an answer for an opening that has ended moves nothing.
TEST_F(TheInputPlacementTest, AboveInputNeverWaitsForTheApplicationsAnswer) {
    auto app = stageWindow(100, 100, 700);
    auto input = app.addChild({{"AXRole", "AXTextField"}, {"AXPosition", CGPoint{200, 300}}});
    sim->setFocusedElement(input);
    theInput->inputPosition = InputPosition::aboveInput;

    sim->holdReadsOf("AXFocusedUIElement");
    theInput->placeAndShow();
    EXPECT_EQ(origin(), (CGPoint{500, 500}));
    EXPECT_TRUE(theInput->isVisible());
    sim->releaseApplicationCalls();
    ASSERT_TRUE(loop->runUntil([&] { return origin() != CGPoint{500, 500}; })) << "the late answer placed it";
    EXPECT_EQ(origin(), (CGPoint{200, 600}));
    EXPECT_EQ(theInput->panel().frame().origin, origin());

    theInput->hide();
    theInput->panel().setFrame({{500, 500}, kPanel}, false);
    sim->holdReadsOf("AXFocusedUIElement");
    theInput->placeAndShow();
    theInput->hide();
    theInput->inputPosition = InputPosition::fixed;
    theInput->placeAndShow();
    sim->releaseApplicationCalls();
    ASSERT_TRUE(loop->waitAndDrain());
    EXPECT_EQ(origin(), (CGPoint{500, 500})) << "the answer of an ended opening moved it";
}

// A front window the main thread cannot tell (an application not read in the background yet, and
// slow): the opening does not wait for it. The Input opens where it stands with the process
// recorded; once the window is read the canvas covers its screen and The Input moves above it. A
// window read for an opening that has ended moves nothing.
TEST_F(TheInputPlacementTest, AnOpeningNeverWaitsForItsWindow) {
    auto app = stageWindow(100, 100, 700);
    sim->setFocusedElement(app.addChild({{"AXRole", "AXTextField"}, {"AXPosition", CGPoint{200, 300}}}));
    for (auto [position, placed] : {std::pair{InputPosition::aboveWindow, CGPoint{100, 700}},
                                    std::pair{InputPosition::aboveInput, CGPoint{200, 600}}}) {
        SCOPED_TRACE(rawValue(position));
        theInput->inputPosition = position;
        theInput->panel().setFrame({{500, 500}, kPanel}, false);
        engine->canvas().setFrame({}, false);
        sim->holdReadsOf("AXMainWindow");
        ASSERT_TRUE(toggleTheInput(*engine, *theInput));
        EXPECT_TRUE(theInput->isVisible());
        EXPECT_EQ(origin(), (CGPoint{500, 500}));
        EXPECT_EQ(engine->axFrontmostApplicationPID(), 100);
        EXPECT_EQ(engine->canvas().frame(), CGRect{});

        sim->releaseApplicationCalls();
        ASSERT_TRUE(loop->runUntil([&] { return engine->canvas().frame() == kScreenA; })) << "the late window came";
        EXPECT_TRUE(engine->canvas().panel().isVisible());
        ASSERT_TRUE(loop->runUntil([&] { return origin() != CGPoint{500, 500}; }));
        EXPECT_EQ(origin(), placed);
        ASSERT_TRUE(toggleTheInput(*engine, *theInput));
        ASSERT_FALSE(theInput->isVisible());
        if (auto task = preloadingTask()) task->wait();
        loop->drain();
    }

    theInput->inputPosition = InputPosition::aboveWindow;
    theInput->panel().setFrame({{500, 500}, kPanel}, false);
    engine->canvas().setFrame({}, false);
    sim->holdReadsOf("AXMainWindow");
    engine->prepareCanvas(theInput->placementOnceWindowRead());  // as an opening does, without its gathering
    theInput->show("", true);
    theInput->hide();
    sim->releaseApplicationCalls();
    ASSERT_TRUE(loop->waitAndDrain()) << "the window read came back";
    EXPECT_EQ(engine->canvas().frame(), CGRect{});
    EXPECT_FALSE(theInput->isVisible());
    EXPECT_EQ(origin(), (CGPoint{500, 500})) << "the window read of an ended opening moved it";
}

TEST_F(TheInputPlacementTest, AboveMouseUsesThePointerAndItsScreen) {
    theInput->inputPosition = InputPosition::aboveMouse;
    sim->setMouseLocation({1400, 890});
    theInput->placeAndShow();
    EXPECT_EQ(origin(), (CGPoint{1140, 860}));
}

TEST_F(TheInputPlacementTest, WithoutTheCoresEnginesItIsShownUnmoved) {
    stageWindow(100, 100, 700);
    AppCore::shared().axEngine.reset();
    AppCore::shared().displayEngine.reset();
    for (auto position : allCases<InputPosition>()) {
        theInput->inputPosition = position;
        theInput->placeAndShow();
        EXPECT_EQ(origin(), (CGPoint{500, 500}));
    }
}

}  // namespace
}  // namespace swisky
