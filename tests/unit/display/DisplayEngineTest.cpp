#include <gtest/gtest.h>

#include "display/Common2.h"
#include "display/DisplayEngine.h"
#include "support/ElementRecords.h"
#include "support/SimTest.h"

namespace swisky {
namespace {

// Bottom-left origin. A is the first screen (so every flip uses 900); B, to its right, is taller;
// C is to the left of A.
const CGRect kScreenA = CGRectMake(0, 0, 1440, 900);
const CGRect kScreenB = CGRectMake(1440, 0, 1920, 1200);
const CGRect kScreenC = CGRectMake(-1280, 0, 1280, 1024);

class DisplayEngineTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        engine.forgetFocusedObjects();
    }
    void TearDown() override { engine.forgetFocusedObjects(); }

    void addScreens(std::initializer_list<CGRect> frames) {
        for (const auto& frame : frames) sim->addScreen(frame);
    }

    // A process whose first window (the focused and main one) has this accessibility frame.
    SimNode stageWindow(pid_t pid, const CGRect& axFrame) {
        auto app = sim->addProcess(pid, "com.example.app" + std::to_string(pid), "App");
        auto window = app.addWindow({{"AXRole", "AXWindow"}});
        window.setFrame(axFrame);
        return window;
    }

    SimNode stageFocusedElement(const ValueDict& attributes) {
        auto app = sim->addProcess(700, "com.example.Editor", "Editor");
        auto element = app.addWindow({{"AXRole", "AXWindow"}}).addChild(attributes);
        sim->setFocusedElement(element);
        return element;
    }

    DisplayEngine engine;
};

// --- screens and the screen look-ups -----------------------------------------------------------

TEST_F(DisplayEngineTest, ScreensFollowTheWorkspaceOrderAndMainScreen) {
    EXPECT_TRUE(engine.screens().empty());
    EXPECT_FALSE(engine.firstScreen());
    addScreens({kScreenA, kScreenB});
    sim->setMainScreen(1);
    ASSERT_EQ(engine.screens().size(), 2u);
    EXPECT_EQ(engine.firstScreen(), Screen(kScreenA));
    EXPECT_EQ(engine.mainScreen(), Screen(kScreenB));
    sim->setMainScreen(std::nullopt);
    EXPECT_FALSE(engine.mainScreen());
}

TEST_F(DisplayEngineTest, WithOneScreenBothLookUpsAnswerItWhateverIsAsked) {
    addScreens({kScreenA});
    EXPECT_EQ(engine.screenContainingPoint({5000, -5000}), Screen(kScreenA));
    EXPECT_EQ(engine.screenOfWindow(FocusedWindow(1, false, 9000, 9000, 10, 10)), Screen(kScreenA));
}

TEST_F(DisplayEngineTest, WithoutScreensTheLookUpsAreAbsent) {
    EXPECT_FALSE(engine.screenContainingPoint({0, 0}));
    EXPECT_FALSE(engine.screenOfWindow(std::nullopt));
}

TEST_F(DisplayEngineTest, PointOnNoScreenIsAbsentAndNotCached) {
    addScreens({kScreenA, kScreenB});
    EXPECT_FALSE(engine.screenContainingPoint({-10, 100}));
    EXPECT_EQ(engine.screenContainingPoint({2000, 1100}), Screen(kScreenB));  // above A's top, on B
}

TEST_F(DisplayEngineTest, ScreenContainingPointKeepsItsFirstAnswerUntilForgotten) {
    addScreens({kScreenA, kScreenB});
    EXPECT_EQ(engine.screenContainingPoint({1440, 10}), Screen(kScreenB));  // A's right edge is B's
    EXPECT_EQ(engine.screenContainingPoint({100, 100}), Screen(kScreenB));
    engine.forgetFocusedObjects();
    EXPECT_EQ(engine.screenContainingPoint({100, 100}), Screen(kScreenA));
}

TEST_F(DisplayEngineTest, ScreenOfWindowKeepsItsFirstAnswerUntilForgotten) {
    addScreens({kScreenA, kScreenB});
    sim->setSeparateSpaces(false);
    FocusedWindow onA(1, false, 100, 800, 400, 300);
    FocusedWindow onB(2, false, 2000, 800, 400, 300);
    EXPECT_EQ(engine.screenOfWindow(onA), Screen(kScreenA));
    EXPECT_EQ(engine.screenOfWindow(onB), Screen(kScreenA));
    EXPECT_EQ(engine.screenOfWindow(std::nullopt), Screen(kScreenA));
    engine.forgetFocusedObjects();
    EXPECT_EQ(engine.screenOfWindow(onB), Screen(kScreenB));
}

TEST_F(DisplayEngineTest, WithSeveralScreensAndNoWindowTheFirstScreenAnswers) {
    addScreens({kScreenA, kScreenB});
    sim->setMainScreen(1);
    EXPECT_EQ(engine.screenOfWindow(std::nullopt), Screen(kScreenA));
}

struct CornerCase {
    const char* name;
    bool separateSpaces;
    FocusedWindow window;  // bottom-left origin: minX, maxY, width, height
    std::size_t mainScreen;
    CGRect expected;
};

FocusedWindow windowAt(double minX, double maxY, double width, double height) {
    return FocusedWindow(1, false, minX, maxY, width, height);
}

TEST_F(DisplayEngineTest, ScreenOfWindowFollowsTheCornerRules) {
    addScreens({kScreenA, kScreenB, kScreenC});
    const std::vector<CornerCase> cases{
        // Without separate spaces: the first corner on a screen, in the order TL, TR, BL, BR.
        {"top-left on A", false, windowAt(100, 800, 400, 300), 1, kScreenA},
        {"top-left off, top-right on B", false, windowAt(1000, 1000, 600, 300), 0, kScreenB},
        {"only bottom-left on A", false, windowAt(100, 1000, 200, 300), 1, kScreenA},
        {"bottom-left on C before bottom-right on A", false, windowAt(-200, 1100, 400, 400), 1, kScreenC},
        {"no corner on a screen", false, windowAt(5000, 5000, 100, 100), 2, kScreenC},
        {"top-left on A's top edge", false, windowAt(100, 900, 200, 300), 1, kScreenA},
        {"top-left on A's right edge", false, windowAt(1440, 800, 300, 200), 0, kScreenB},
        {"top-left on A's bottom edge", false, windowAt(100, 0, 200, 100), 2, kScreenC},
        // With separate spaces: only the top corners count, and a straddling window is the main screen's.
        {"spanning A and B", true, windowAt(1000, 800, 1000, 300), 2, kScreenC},
        {"top-left on A, top-right on none", true, windowAt(1000, 800, 3000, 300), 2, kScreenA},
        {"exactly screen A", true, windowAt(0, 900, 1440, 900), 1, kScreenA},
        {"both top corners on B", true, windowAt(1500, 1100, 500, 300), 0, kScreenB},
        {"top-left off, top-right on B", true, windowAt(1000, 1000, 600, 300), 0, kScreenB},
        {"only bottom-left on A", true, windowAt(100, 1000, 200, 300), 1, kScreenB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.forgetFocusedObjects();
        sim->setSeparateSpaces(c.separateSpaces);
        sim->setMainScreen(c.mainScreen);
        EXPECT_EQ(engine.screenOfWindow(c.window), Screen(c.expected));
    }
}

// --- pointer -------------------------------------------------------------------------------------

TEST_F(DisplayEngineTest, FocusedMouseIsThePointerUnflippedAndCached) {
    addScreens({kScreenA});
    sim->setMouseLocation({300, 200});
    EXPECT_EQ(engine.focusedMouse(), (FocusedMouse{300, 200}));
    sim->setMouseLocation({10, 20});
    EXPECT_EQ(engine.focusedMouse(), (FocusedMouse{300, 200}));
    engine.forgetFocusedObjects();
    EXPECT_EQ(engine.focusedMouse(), (FocusedMouse{10, 20}));
}

TEST_F(DisplayEngineTest, CachesAreSharedByEveryDisplayEngine) {
    sim->setMouseLocation({300, 200});
    engine.focusedMouse();
    sim->setMouseLocation({10, 20});
    DisplayEngine another;
    EXPECT_EQ(another.focusedMouse(), (FocusedMouse{300, 200}));
    another.forgetFocusedObjects();
    EXPECT_EQ(engine.focusedMouse(), (FocusedMouse{10, 20}));
}

// --- focused input and caret ----------------------------------------------------------------------

TEST_F(DisplayEngineTest, FocusedInputIsItsTopLeftCornerFlippedWithTheFirstScreen) {
    addScreens({kScreenA, kScreenB});
    stageFocusedElement({{"AXRole", "AXTextField"}, {"AXPosition", CGPoint{100, 50}}});
    EXPECT_EQ(engine.focusedInput(), (FocusedInput{100, 850}));
}

TEST_F(DisplayEngineTest, FocusedInputOnATallerSecondScreenStillFlipsWithTheFirst) {
    addScreens({kScreenA, kScreenB});
    // 200 points below B's top (which stands 300 above A's top).
    stageFocusedElement({{"AXRole", "AXTextField"}, {"AXPosition", CGPoint{1600, -100}}});
    EXPECT_EQ(engine.focusedInput(), (FocusedInput{1600, 1000}));
}

TEST_F(DisplayEngineTest, FocusedTextAreaReportsItsParentsCorner) {
    addScreens({kScreenA});
    auto app = sim->addProcess(700, "com.example.Editor", "Editor");
    auto scrollArea = app.addWindow({{"AXRole", "AXWindow"}})
                          .addChild({{"AXRole", "AXScrollArea"}, {"AXPosition", CGPoint{20, 40}}});
    auto textArea = scrollArea.addChild({{"AXRole", "AXTextArea"}, {"AXPosition", CGPoint{25, 45}}});
    sim->setFocusedElement(textArea);
    EXPECT_EQ(engine.focusedInput(), (FocusedInput{20, 860}));

    engine.forgetFocusedObjects();
    scrollArea.unset("AXPosition");
    EXPECT_FALSE(engine.focusedInput());

    textArea.fail("AXParent", kAXErrorCannotComplete);
    EXPECT_FALSE(engine.focusedInput());
}

TEST_F(DisplayEngineTest, FocusedInputIsAbsentWithoutFocusOrScreenAndThatIsNotCached) {
    auto input = stageFocusedElement({{"AXRole", "AXTextField"}, {"AXPosition", CGPoint{100, 50}}});
    EXPECT_FALSE(engine.focusedInput());  // no screen
    addScreens({kScreenA});
    input.fail("AXPosition", kAXErrorNoValue);
    EXPECT_FALSE(engine.focusedInput());
    input.restore("AXPosition");
    EXPECT_EQ(engine.focusedInput(), (FocusedInput{100, 850}));
    input.set("AXPosition", CGPoint{0, 0});
    EXPECT_EQ(engine.focusedInput(), (FocusedInput{100, 850}));
}

TEST_F(DisplayEngineTest, FocusedCaretFlipsTheBoundsOfTheSelectedRange) {
    addScreens({kScreenA});
    auto input = stageFocusedElement({{"AXRole", "AXTextField"}, {"AXSelectedTextRange", CFRange{3, 0}}});
    input.setParameterized("AXBoundsForRange", [](const Value& range, Value& bounds) {
        if (range != Value(CFRange{3, 0})) return kAXErrorIllegalArgument;
        bounds = CGRectMake(120, 60, 2, 18);
        return kAXErrorSuccess;
    });
    EXPECT_EQ(engine.focusedCaret(), (FocusedCaret{120, 840}));

    input.set("AXSelectedTextRange", "3");  // not a range
    EXPECT_FALSE(engine.focusedCaret());
}

// --- windows ----------------------------------------------------------------------------------------

TEST_F(DisplayEngineTest, FocusedWindowIsFlippedWithItsNumberAndFullScreenState) {
    addScreens({kScreenA, kScreenB});
    auto window = stageWindow(501, CGRectMake(1500, -200, 800, 600));
    window.setWindowNumber(42).set("AXFullScreen", true);
    sim->setFocusedApplication(501);
    auto focused = engine.focusedWindow();
    ASSERT_TRUE(focused);
    EXPECT_EQ(*focused, FocusedWindow(42, 1500, 1100, 800, 600, true, CGRectMake(1500, 500, 800, 600)));
}

TEST_F(DisplayEngineTest, UnreadableNumberIsZeroAndUnreadableFullScreenIsFalse) {
    addScreens({kScreenA});
    auto window = stageWindow(501, CGRectMake(100, 50, 400, 300));
    sim->setFocusedApplication(501);
    window.set("AXFullScreen", 1);  // a number, not a Boolean
    auto focused = engine.focusedWindow();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->number, 0);
    EXPECT_EQ(focused->isInFullScreenMode, false);

    engine.forgetFocusedObjects();
    window.fail("AXFullScreen", kAXErrorAttributeUnsupported);
    ASSERT_TRUE(engine.focusedWindow());
    EXPECT_EQ(engine.focusedWindow()->isInFullScreenMode, false);
}

TEST_F(DisplayEngineTest, WindowNeedsPositionSizeAndAFirstScreen) {
    auto window = stageWindow(501, CGRectMake(100, 50, 400, 300));
    sim->setFocusedApplication(501);
    EXPECT_FALSE(engine.focusedWindow());  // no screen
    addScreens({kScreenA});
    window.fail("AXSize", kAXErrorCannotComplete);
    EXPECT_FALSE(engine.focusedWindow());
    window.restore("AXSize");
    EXPECT_TRUE(engine.focusedWindow());
}

TEST_F(DisplayEngineTest, FocusedApplicationAnsweringNoValueStillCountsWhenItCarriesAnElement) {
    addScreens({kScreenA});
    stageWindow(501, CGRectMake(100, 50, 400, 300));
    auto application = sim->process(501);
    struct Case {
        const char* name;
        AXError code;
        Value value;
        bool found;
    };
    const std::vector<Case> cases{
        {"no value with an element", kAXErrorNoValue, application.element(), true},
        {"no value without an element", kAXErrorNoValue, Value{}, false},
        {"another error with an element", kAXErrorCannotComplete, application.element(), false},
        {"success with something else", kAXErrorSuccess, "Editor", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.forgetFocusedObjects();
        sim->systemWide().answer("AXFocusedApplication", c.code, c.value);
        EXPECT_EQ(engine.focusedWindow().has_value(), c.found);
    }
}

TEST_F(DisplayEngineTest, MainWindowIsTheFrontmostApplicationsAndBothAreCachedApart) {
    addScreens({kScreenA});
    stageWindow(501, CGRectMake(100, 50, 400, 300));
    auto other = stageWindow(502, CGRectMake(10, 20, 200, 100));
    sim->setFocusedApplication(501);
    EXPECT_FALSE(engine.mainWindow());  // no frontmost application
    sim->setFrontmost(502);
    EXPECT_EQ(engine.mainWindow()->frame, CGRectMake(10, 780, 200, 100));
    EXPECT_EQ(engine.focusedWindow()->frame, CGRectMake(100, 550, 400, 300));

    other.setFrame(CGRectMake(0, 0, 50, 50));
    EXPECT_EQ(engine.mainWindow()->frame, CGRectMake(10, 780, 200, 100));
    engine.forgetFocusedObjects();
    EXPECT_EQ(engine.mainWindow()->frame, CGRectMake(0, 850, 50, 50));
}

// --- Target origins ---------------------------------------------------------------------------------

TEST_F(DisplayEngineTest, TargetOriginIsTheElementsBottomLeftCornerInTheCanvas) {
    auto element = testing::makeElement({.position = {100, 50}, .size = {40, 20}});
    EXPECT_FALSE(engine.targetOrigin(element, {0, 0}));
    addScreens({kScreenA, kScreenB});
    EXPECT_EQ(engine.targetOrigin(element, {0, 0}), (CGPoint{100, 830}));
    // A canvas on the taller screen B, whose frame starts at its bottom-left corner.
    auto onB = testing::makeElement({.position = {1600, -100}, .size = {40, 20}});
    EXPECT_EQ(engine.targetOrigin(onB, kScreenB.origin), (CGPoint{160, 980}));
}

TEST(AppsWithNonActivatingPanel, HoldsSpotlightAndThingsOnly) {
    const auto& identifiers = AppsWithNonActivatingPanelThatDoesNotHideAutomatically::bundleIdentifiers();
    EXPECT_EQ(identifiers.size(), 2u);
    EXPECT_TRUE(identifiers.count("com.apple.Spotlight"));
    EXPECT_TRUE(identifiers.count("com.culturedcode.ThingsMac"));
    EXPECT_FALSE(identifiers.count("com.apple.finder"));
}

}  // namespace
}  // namespace swisky
