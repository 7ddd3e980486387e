#include <gtest/gtest.h>

#include "storedsettings/Settings.h"
#include "engine/ElementDescription.h"
#include "platform/Workspace.h"
#include "SwiskyEngineFixture.h"

namespace swisky {
namespace {

using testing::ElementFields;
using testing::makeElement;
using Role = AccessibilityElementRole;

CGEvent moved(CGPoint point) {
    CGEvent event;
    event.type = CGEventType::mouseMoved;
    event.location = point;
    return event;
}

CGEvent button(CGEventType type, CGPoint point, int clickState) {
    CGEvent event;
    event.type = type;
    event.location = point;
    bool right = type == CGEventType::rightMouseDown || type == CGEventType::rightMouseUp;
    event.button = right ? CGMouseButton::right : CGMouseButton::left;
    event.fields[CGEventField::mouseEventClickState] = clickState;
    return event;
}

std::vector<CGEvent> click(MouseButton which, CGPoint point, int clickState = 1) {
    return {button(mouseDownType(which), point, clickState), button(mouseUpType(which), point, clickState)};
}

std::vector<CGEvent> operator+(std::vector<CGEvent> a, const std::vector<CGEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The element the tests click: 40 x 20 at (100, 200), centre (120, 210). The pointer starts at
// (700, 400) top-left.
constexpr CGPoint kCentre{120, 210};
constexpr CGPoint kPointer{700, 400};

class SwiskyEngineActionsTest : public testing::SwiskyEngineTest {
protected:
    void SetUp() override {
        SwiskyEngineTest::SetUp();
        sim->setMouseLocation({kPointer.x, 900 - kPointer.y});
        // Something to find at the click point, for the accessibility press.
        auto app = sim->addProcess(100, "com.example.Editor", "Editor");
        auto window = app.addWindow();
        window.setFrame(CGRectMake(0, 0, 1000, 800));
        control = window.addChild({{"AXRole", "AXRadioButton"}});
        control.setFrame(CGRectMake(100, 200, 40, 20));
        sim->setFrontmost(100);
    }

    void showPrimary(ElementFields fields) {
        fields.position = {100, 200};
        fields.size = {40, 20};
        engine->showTargets({makeElement(fields)});
        sim->clearPostedEvents();
    }

    // A press finishes on the main thread after its look-up on the pool.
    void settle(const std::vector<CGEvent>& events, int pressCount) {
        loop->runUntil([&] { return sim->postedEvents().size() >= events.size() && presses() >= pressCount; },
                       std::chrono::seconds(2));
    }

    int presses() const {
        int count = 0;
        for (const auto& action : sim->actions())
            if (action.action == "AXPress" && AXUIElementEqual(action.element, control.element())) ++count;
        return count;
    }

    SimNode control;
};

struct ClickCase {
    const char* name;
    ElementFields element;
    MouseButton which;
    bool reposition;
    std::vector<CGEvent> events;
    int presses = 0;
};

TEST_F(SwiskyEngineActionsTest, ClickPrimaryTargetMovesClicksOrPressesAndReturnsThePointer) {
    const std::vector<ClickCase> cases{
        {"left click", {.role = Role::button}, MouseButton::left, false,
         std::vector{moved(kCentre)} + click(MouseButton::left, kCentre)},
        {"right click, pointer returned", {.role = Role::button}, MouseButton::right, true,
         std::vector{moved(kCentre)} + click(MouseButton::right, kCentre) + std::vector{moved(kPointer)}},
        {"radio button is pressed whatever the button", {.role = Role::radioButton}, MouseButton::right, true,
         {moved(kCentre), moved(kPointer)}, 1},
        {"radio button with an empty subrole is pressed", {.role = Role::radioButton, .subrole = ""},
         MouseButton::left, false, {moved(kCentre)}, 1},
        {"tab radio button is clicked", {.role = Role::radioButton, .subrole = "AXTabButton"}, MouseButton::right,
         false, std::vector{moved(kCentre)} + click(MouseButton::right, kCentre)},
        {"menu-bar item with an empty subrole keeps the pointer", {.role = Role::menuBarItem, .subrole = ""},
         MouseButton::left, true, std::vector{moved(kCentre)} + click(MouseButton::left, kCentre)},
        {"menu-bar item without a subrole gets it back", {.role = Role::menuBarItem}, MouseButton::left, true,
         std::vector{moved(kCentre)} + click(MouseButton::left, kCentre) + std::vector{moved(kPointer)}},
        {"link is clicked 9 points in from its bottom-left", {.role = Role::link}, MouseButton::left, false,
         std::vector{moved({109, 211})} + click(MouseButton::left, {109, 211})},
    };
    for (const auto& c : cases) {
        Settings::repositionMouseAfterClick().set(c.reposition);
        engine->removeTargets();
        showPrimary(c.element);
        sim->clearAccessibilityLogs();
        sim->setMouseLocation({kPointer.x, 900 - kPointer.y});

        engine->clickPrimaryTarget(c.which);
        settle(c.events, c.presses);

        EXPECT_EQ(sim->postedEvents(), c.events) << c.name;
        EXPECT_EQ(presses(), c.presses) << c.name;
    }
}

TEST_F(SwiskyEngineActionsTest, ARadioButtonWithNothingAtItsPointGetsALeftClick) {
    sim->failElementAtPosition(kAXErrorCannotComplete);
    showPrimary({.role = Role::radioButton});
    engine->clickPrimaryTarget(MouseButton::right);
    auto expected = std::vector{moved(kCentre)} + click(MouseButton::left, kCentre);
    settle(expected, 0);
    EXPECT_EQ(sim->postedEvents(), expected);
}

// The press waits on the application off the main thread; the pointer comes back only after it,
// even when The Input has closed meanwhile.
TEST_F(SwiskyEngineActionsTest, APressedRadioButtonGetsThePointerBackOnceThePressIsDone) {
    Settings::repositionMouseAfterClick().set(true);
    showPrimary({.role = Role::radioButton});
    sim->holdApplicationCalls();
    engine->clickPrimaryTarget(MouseButton::left);
    engine->reset();
    loop->drain();
    EXPECT_EQ(sim->postedEvents(), std::vector{moved(kCentre)}) << "the pointer went back before the press";
    EXPECT_EQ(presses(), 0);

    sim->releaseApplicationCalls();
    ASSERT_TRUE(loop->runUntil([&] { return sim->postedEvents().size() == 2; }));
    EXPECT_EQ(presses(), 1);
    EXPECT_EQ(sim->postedEvents(), (std::vector{moved(kCentre), moved(kPointer)}));
}

// Clicks asked while a press is out (the next opening's Return, a click at the pointer) wait behind
// it; the pointer a click puts back is where the actions before it left it.
TEST_F(SwiskyEngineActionsTest, ClicksAskedWhileAPressIsOutWaitBehindIt) {
    Settings::repositionMouseAfterClick().set(true);
    showPrimary({.role = Role::radioButton});
    sim->holdApplicationCalls();
    engine->clickPrimaryTarget(MouseButton::left);
    showPrimary({.role = Role::button});
    engine->clickPrimaryTarget(MouseButton::right);
    engine->clickUnderMouse(MouseButton::left);  // the pointer was on the radio button when asked
    loop->drain();
    EXPECT_TRUE(sim->postedEvents().empty()) << "a click overtook the press";

    sim->releaseApplicationCalls();
    auto expected = std::vector{moved(kPointer), moved(kCentre)} + click(MouseButton::right, kCentre) +
                    std::vector{moved(kPointer)} + click(MouseButton::left, kCentre);
    settle(expected, 1);
    EXPECT_EQ(sim->postedEvents(), expected);
    EXPECT_EQ(presses(), 1);
}

TEST_F(SwiskyEngineActionsTest, WithoutScreensThePointerReturnsToTheClickPointItself) {
    Settings::repositionMouseAfterClick().set(true);
    showPrimary({.role = Role::button});
    sim->setScreens({});
    engine->clickPrimaryTarget(MouseButton::left);
    EXPECT_EQ(sim->postedEvents().back(), moved(kCentre));
}

TEST_F(SwiskyEngineActionsTest, DoubleClickNeverPressesAndReturnsThePointer) {
    Settings::repositionMouseAfterClick().set(true);
    showPrimary({.role = Role::radioButton});
    engine->doubleClickPrimaryTarget(MouseButton::left);
    EXPECT_EQ(sim->postedEvents(), std::vector{moved(kCentre)} + click(MouseButton::left, kCentre, 1) +
                                       click(MouseButton::left, kCentre, 2) + std::vector{moved(kPointer)});
    EXPECT_EQ(presses(), 0);
}

TEST_F(SwiskyEngineActionsTest, HoverOnlyMovesThePointer) {
    Settings::repositionMouseAfterClick().set(true);
    showPrimary({.role = Role::button});
    engine->hoverPrimaryTarget();
    EXPECT_EQ(sim->postedEvents(), std::vector{moved(kCentre)});
}

TEST_F(SwiskyEngineActionsTest, WithoutAPrimaryTargetThePrimaryActionsDoNothing) {
    engine->clickPrimaryTarget(MouseButton::left);
    engine->doubleClickPrimaryTarget(MouseButton::right);
    engine->hoverPrimaryTarget();
    EXPECT_TRUE(sim->postedEvents().empty());
    EXPECT_TRUE(sim->actions().empty());
}

// --- at the pointer -------------------------------------------------------------------------------

TEST_F(SwiskyEngineActionsTest, ClickUnderMousePressesARadioButtonAndClicksAnythingElseInPlace) {
    struct Case {
        const char* name;
        std::optional<ElementFields> gathered;  // under the pointer
        MouseButton which;
        std::vector<CGEvent> events;
        int presses;
    };
    const std::vector<Case> cases{
        {"radio button", ElementFields{.role = Role::radioButton}, MouseButton::right, {}, 1},
        {"tab radio button", ElementFields{.role = Role::radioButton, .subrole = "AXTabButton"}, MouseButton::right,
         click(MouseButton::right, kCentre), 0},
        {"button", ElementFields{.role = Role::button}, MouseButton::left, click(MouseButton::left, kCentre), 0},
        {"nothing gathered there", std::nullopt, MouseButton::right, click(MouseButton::right, kCentre), 0},
    };
    for (const auto& c : cases) {
        engine->reset();  // forgets the cached pointer
        AccessibilityElementSet gathered;
        if (c.gathered) {
            ElementFields fields = *c.gathered;
            fields.position = {100, 200};
            fields.size = {40, 20};
            gathered.append(makeElement(fields));
        }
        engine->setAllElements(gathered);
        sim->setMouseLocation({kCentre.x, 900 - kCentre.y});
        sim->clearPostedEvents();
        sim->clearAccessibilityLogs();

        engine->clickUnderMouse(c.which);
        settle(c.events, c.presses);

        EXPECT_EQ(sim->postedEvents(), c.events) << c.name;
        EXPECT_EQ(presses(), c.presses) << c.name;
    }
}

TEST_F(SwiskyEngineActionsTest, ClickUnderMouseDoesNothingWithoutAScreenForThePointer) {
    sim->setScreens({});
    engine->clickUnderMouse(MouseButton::left);
    EXPECT_TRUE(sim->postedEvents().empty());
}

TEST_F(SwiskyEngineActionsTest, ElementUnderMouseIsTheSmallestAndTheEarliestAmongEquals) {
    auto window = makeElement({.role = Role::group, .position = {0, 0}, .size = {1000, 800}});
    auto first = makeElement({.role = Role::button, .title = "first", .position = {100, 200}, .size = {40, 20}});
    auto second = makeElement({.role = Role::checkBox, .title = "second", .position = {110, 205}, .size = {20, 40}});
    auto elsewhere = makeElement({.role = Role::button, .position = {500, 500}, .size = {1, 1}});
    engine->setAllElements({window, first, second, elsewhere});
    sim->setMouseLocation({120, 900 - 210});
    EXPECT_EQ(engine->elementUnderMouse(), first);

    engine->setAllElements({window, second, first});
    EXPECT_EQ(engine->elementUnderMouse()->title(), "second");

    engine->setAllElements({window});
    EXPECT_EQ(engine->elementUnderMouse(), window);

    sim->setMouseLocation({5000, 5000});
    EXPECT_FALSE(engine->elementUnderMouse());

    sim->setMouseLocation({120, 900 - 210});
    sim->setScreens({});
    EXPECT_FALSE(engine->elementUnderMouse());
}

// --- descriptions --------------------------------------------------------------------------------------

TEST_F(SwiskyEngineActionsTest, DescriptionsOfNoTargetsEmptyThePasteboard) {
    sim->setPasteboardContents("before");
    int changes = sim->pasteboardChangeCount();
    engine->copyTargetsDescriptions();
    EXPECT_EQ(NSPasteboard::string(), "");
    EXPECT_GT(sim->pasteboardChangeCount(), changes);
}

TEST_F(SwiskyEngineActionsTest, DescriptionsFollowTheTargetsOrderWithNothingBetweenBlocks) {
    auto elements = buttons(2);
    engine->showTargets(elements);
    engine->copyTargetsDescriptions();
    EXPECT_EQ(NSPasteboard::string(), elementDescription(elements[0]) + elementDescription(elements[1]));
}

}  // namespace
}  // namespace swisky
