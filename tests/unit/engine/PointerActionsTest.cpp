#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/PointerActions.h"
#include "support/ElementRecords.h"
#include "support/SimCoreTest.h"

namespace swisky {
namespace {

using testing::makeElement;
using Role = AccessibilityElementRole;

CGEvent mouseEvent(CGEventType type, CGPoint point, CGMouseButton button, std::optional<int> clickState = {}) {
    CGEvent event;
    event.type = type;
    event.location = point;
    event.button = button;
    if (clickState) event.fields[CGEventField::mouseEventClickState] = *clickState;
    return event;
}

struct ClickPointCase {
    const char* name;
    Role role;
    CGRect frame;
    CGPoint expected;
};

// A link smaller than twice the inset (one cut down to the part a list shows) is clicked at its centre
// on that axis: nine points in would click beside it.
TEST(ClickPointTest, LinksAreClickedNinePointsInFromTheirBottomLeftOthersAtTheCentre) {
    const std::vector<ClickPointCase> cases{
        {"link of height 10", Role::link, CGRectMake(50, 100, 40, 10), {59, 105}},
        {"link narrower than the inset", Role::link, CGRectMake(50, 100, 4, 10), {52, 105}},
        {"link cut to 4 points by its list", Role::link, CGRectMake(50, 950, 180, 4), {59, 952}},
        {"link of exactly twice the inset", Role::link, CGRectMake(50, 100, 18, 18), {59, 109}},
        {"tall link", Role::link, CGRectMake(0, 0, 300, 60), {9, 51}},
        {"button", Role::button, CGRectMake(10, 20, 100, 40), {60, 40}},
        {"odd-sized text field", Role::textField, CGRectMake(0, 0, 5, 3), {2.5, 1.5}},
    };
    for (const auto& c : cases) {
        auto element = makeElement({.role = c.role, .position = c.frame.origin, .size = c.frame.size});
        EXPECT_EQ(clickPoint(element), c.expected) << c.name;
    }
}

class PointerActionsTest : public SimCoreTest {
protected:
    // Presses come back to the main thread once done.
    void runUntilDone(bool& done) { ASSERT_TRUE(loop->runUntil([&] { return done; })); }

    // Radio buttons at these frames, in an application's window on a screen.
    std::vector<SimNode> radiosAt(std::initializer_list<CGRect> frames) {
        sim->addScreen(CGRectMake(0, 0, 800, 600));
        auto window = sim->addProcess(100, "com.example.app", "App").addWindow();
        window.setFrame(CGRectMake(0, 0, 400, 300));
        std::vector<SimNode> radios;
        for (const auto& frame : frames) {
            radios.push_back(window.addChild({{"AXRole", "AXRadioButton"}}));
            radios.back().setFrame(frame);
        }
        return radios;
    }
};

TEST_F(PointerActionsTest, ClickIsADownAndAnUpWithClickStateOneForEitherButton) {
    postClick(MouseButton::left, {10, 20});
    postClick(MouseButton::right, {30, 40});
    std::vector<CGEvent> expected{
        mouseEvent(CGEventType::leftMouseDown, {10, 20}, CGMouseButton::left, 1),
        mouseEvent(CGEventType::leftMouseUp, {10, 20}, CGMouseButton::left, 1),
        mouseEvent(CGEventType::rightMouseDown, {30, 40}, CGMouseButton::right, 1),
        mouseEvent(CGEventType::rightMouseUp, {30, 40}, CGMouseButton::right, 1),
    };
    EXPECT_EQ(sim->postedEvents(), expected);
}

TEST_F(PointerActionsTest, DoubleClickMovesThenPostsTwoPairsWithRisingClickState) {
    for (auto [button, cgButton, down, up] :
         {std::tuple{MouseButton::left, CGMouseButton::left, CGEventType::leftMouseDown, CGEventType::leftMouseUp},
          std::tuple{MouseButton::right, CGMouseButton::right, CGEventType::rightMouseDown,
                     CGEventType::rightMouseUp}}) {
        sim->clearPostedEvents();
        postDoubleClick(button, {5, 6});
        std::vector<CGEvent> expected{
            mouseEvent(CGEventType::mouseMoved, {5, 6}, CGMouseButton::left),
            mouseEvent(down, {5, 6}, cgButton, 1),
            mouseEvent(up, {5, 6}, cgButton, 1),
            mouseEvent(down, {5, 6}, cgButton, 2),
            mouseEvent(up, {5, 6}, cgButton, 2),
        };
        EXPECT_EQ(sim->postedEvents(), expected) << rawValue(button);
    }
}

TEST_F(PointerActionsTest, PressPerformsAXPressOnTheElementAtThePoint) {
    auto radio = radiosAt({CGRectMake(10, 10, 20, 20)}).front();

    bool done = false;
    pressElementAtPoint({20, 20});
    inPointerOrder([&] { done = true; });
    runUntilDone(done);

    auto actions = sim->actions();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_TRUE(AXUIElementEqual(actions[0].element, radio.element()));
    EXPECT_EQ(actions[0].action, "AXPress");
    EXPECT_TRUE(sim->postedEvents().empty());
}

TEST_F(PointerActionsTest, PressFallsBackToALeftClickWhenNothingIsFoundAtThePoint) {
    sim->failElementAtPosition(kAXErrorNoValue);
    bool done = false;
    pressElementAtPoint({20, 20});
    inPointerOrder([&] { done = true; });
    runUntilDone(done);
    EXPECT_TRUE(sim->actions().empty());
    std::vector<CGEvent> expected{
        mouseEvent(CGEventType::leftMouseDown, {20, 20}, CGMouseButton::left, 1),
        mouseEvent(CGEventType::leftMouseUp, {20, 20}, CGMouseButton::left, 1),
    };
    EXPECT_EQ(sim->postedEvents(), expected);
}

// The application may hang: the main thread goes on, and presses asked meanwhile keep their order.
TEST_F(PointerActionsTest, PressesWaitOnTheApplicationOffTheMainThreadAndKeepTheirOrder) {
    auto radios = radiosAt({CGRectMake(10, 10, 20, 20), CGRectMake(50, 10, 20, 20)});
    auto &first = radios[0], &second = radios[1];

    sim->holdApplicationCalls();
    std::vector<std::string> finished;
    pressElementAtPoint({20, 20});
    inPointerOrder([&] { finished.push_back("first"); });
    pressElementAtPoint({60, 20});
    inPointerOrder([&] { finished.push_back("second"); });
    pressElementAtPoint({700, 500});
    inPointerOrder([&] { finished.push_back("nothing there"); });
    loop->drain();
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(sim->actions().empty());

    sim->releaseApplicationCalls();
    ASSERT_TRUE(loop->runUntil([&] { return finished.size() == 3; }));
    EXPECT_EQ(finished, (std::vector<std::string>{"first", "second", "nothing there"}));
    auto actions = sim->actions();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_TRUE(AXUIElementEqual(actions[0].element, first.element()));
    EXPECT_TRUE(AXUIElementEqual(actions[1].element, second.element()));
    EXPECT_EQ(sim->postedEvents(), (std::vector{mouseEvent(CGEventType::leftMouseDown, {700, 500}, CGMouseButton::left, 1),
                                                mouseEvent(CGEventType::leftMouseUp, {700, 500}, CGMouseButton::left, 1)}));
}

// Clicks, moves and double clicks asked while a press is out wait behind it, the fallback click of
// a press that found nothing included: every pointer action happens in the order asked.
TEST_F(PointerActionsTest, PointerActionsAskedWhileAPressIsOutFollowItInOrder) {
    auto radio = radiosAt({CGRectMake(10, 10, 20, 20)}).front();

    // Events posted and presses made when each checkpoint's turn came.
    std::vector<std::pair<std::size_t, std::size_t>> checkpoints;
    auto checkpoint = [&] {
        inPointerOrder([&] { checkpoints.emplace_back(sim->postedEvents().size(), sim->actions().size()); });
    };
    sim->holdApplicationCalls();
    pressElementAtPoint({700, 500});  // nothing there: a left click instead
    postClick(MouseButton::right, {30, 40});
    checkpoint();
    pressElementAtPoint({20, 20});
    checkpoint();
    postDoubleClick(MouseButton::left, {5, 6});
    bool done = false;
    inPointerOrder([&] { done = true; });
    loop->drain();
    EXPECT_TRUE(sim->postedEvents().empty()) << "a later action overtook the press";

    sim->releaseApplicationCalls();
    runUntilDone(done);
    std::vector<CGEvent> expected{
        mouseEvent(CGEventType::leftMouseDown, {700, 500}, CGMouseButton::left, 1),
        mouseEvent(CGEventType::leftMouseUp, {700, 500}, CGMouseButton::left, 1),
        mouseEvent(CGEventType::rightMouseDown, {30, 40}, CGMouseButton::right, 1),
        mouseEvent(CGEventType::rightMouseUp, {30, 40}, CGMouseButton::right, 1),
        mouseEvent(CGEventType::mouseMoved, {5, 6}, CGMouseButton::left),
        mouseEvent(CGEventType::leftMouseDown, {5, 6}, CGMouseButton::left, 1),
        mouseEvent(CGEventType::leftMouseUp, {5, 6}, CGMouseButton::left, 1),
        mouseEvent(CGEventType::leftMouseDown, {5, 6}, CGMouseButton::left, 2),
        mouseEvent(CGEventType::leftMouseUp, {5, 6}, CGMouseButton::left, 2),
    };
    EXPECT_EQ(sim->postedEvents(), expected);
    EXPECT_EQ(checkpoints, (std::vector<std::pair<std::size_t, std::size_t>>{{4, 0}, {4, 1}}));
    auto actions = sim->actions();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_TRUE(AXUIElementEqual(actions[0].element, radio.element()));
}

TEST_F(PointerActionsTest, CurrentMouseLocationIsFlippedWithTheFirstScreenAndAbsentWithoutScreens) {
    sim->setMouseLocation({100, 700});
    EXPECT_FALSE(currentMouseLocation());
    sim->addScreen(CGRectMake(0, 0, 1440, 900));
    sim->addScreen(CGRectMake(1440, 0, 1920, 1200));
    EXPECT_EQ(currentMouseLocation(), (CGPoint{100, 200}));
}

TEST_F(PointerActionsTest, MouseInsideAnElementUsesTheGivenScreensHeight) {
    NSScreen screen{CGRectMake(0, 0, 1000, 500), CGRectMake(0, 0, 1000, 500)};
    auto element = makeElement({.position = {100, 100}, .size = {50, 20}});
    struct Case {
        CGPoint pointer;  // bottom-left
        bool inside;
    };
    // Unflipped rule on a flipped point: the element's top row is outside, its bottom row inside.
    for (auto [pointer, inside] : {Case{{120, 390}, true}, Case{{100, 400}, false}, Case{{100, 399}, true},
                                   Case{{100, 380}, true}, Case{{100, 379}, false}, Case{{150, 390}, false},
                                   Case{{99, 390}, false}}) {
        sim->setMouseLocation(pointer);
        EXPECT_EQ(isMouseInside(element, screen), inside) << pointer.x << "," << pointer.y;
    }
}

TEST(PointerRulesTest, RadioButtonsArePressedUnlessTheyAreTabs) {
    EXPECT_TRUE(prefersAccessibilityPress(makeElement({.role = Role::radioButton})));
    EXPECT_TRUE(prefersAccessibilityPress(makeElement({.role = Role::radioButton, .subrole = ""})));
    EXPECT_FALSE(prefersAccessibilityPress(makeElement({.role = Role::radioButton, .subrole = "AXTabButton"})));
    EXPECT_FALSE(prefersAccessibilityPress(makeElement({.role = Role::button})));
}

TEST(PointerRulesTest, OnlyAMenuBarItemWithAnEmptySubroleKeepsThePointer) {
    EXPECT_FALSE(returnsPointerAfterClick(makeElement({.role = Role::menuBarItem, .subrole = ""})));
    EXPECT_TRUE(returnsPointerAfterClick(makeElement({.role = Role::menuBarItem})));
    EXPECT_TRUE(returnsPointerAfterClick(makeElement({.role = Role::menuBarItem, .subrole = "AXMenuExtra"})));
    EXPECT_TRUE(returnsPointerAfterClick(makeElement({.role = Role::button, .subrole = ""})));
}

}  // namespace
}  // namespace swisky
