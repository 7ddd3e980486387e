#include <algorithm>

#include <gtest/gtest.h>

#include "accessibility/AXEngine2.h"
#include "platform/Accessibility.h"
#include "support/ElementRecords.h"
#include "support/SimTest.h"

namespace swisky {
namespace {

using Role = AccessibilityElementRole;

using testing::control;

class VisibleTreeWalkTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        app = sim->addProcess(100, "com.example.app", "Example");
        window = app.addWindow(control("AXWindow", kWindow, "Window"));
    }

    std::vector<std::string> walkTitles(const SimNode& root, CGRect clip = kWindow) {
        std::vector<std::string> titles;
        for (const auto& element : AXEngine2{}.walkVisibleElements(root.element(), clip))
            titles.push_back(element.title().value_or(std::string(rawValue(element.role()))));
        return titles;
    }

    static constexpr CGRect kWindow{{0, 0}, {800, 600}};
    SimProcess app;
    SimNode window;
};

TEST_F(VisibleTreeWalkTest, RootWindowIsNotIncludedButItsControlsAreInPreOrder) {
    auto group = window.addChild(control("AXGroup", CGRectMake(0, 0, 400, 300)));
    group.addChild(control("AXCheckBox", CGRectMake(10, 10, 20, 20), "check"));
    group.addChild(control("AXStaticText", CGRectMake(10, 40, 80, 20), "label"));
    window.addChild(control("AXTextField", CGRectMake(10, 400, 200, 20), "field"));
    EXPECT_EQ(walkTitles(window), (std::vector<std::string>{"check", "label", "field"}));
}

TEST_F(VisibleTreeWalkTest, ButtonsTextAreasAndLeavesFollowTheirChildCountRules) {
    struct Case {
        const char* role;
        int children;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"AXButton", 1, {"node"}},                      // included, not entered
        {"AXButton", 2, {"child0", "child1"}},          // entered, not included
        {"AXTextArea", 1, {"node", "child0"}},          // included and entered
        {"AXTextArea", 2, {"child0", "child1"}},        // entered, not included
        {"AXComboBox", 2, {"node"}},                    // a leaf: children never read
        {"AXLink", 1, {"node"}},
        {"AXHeading", 1, {"child0"}},                   // a container: only its descendants
        {"AXMenuItem", 1, {"node", "child0"}},          // other roles are included and entered
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.role) + " with " + std::to_string(c.children));
        auto node = app.addNode(control(c.role, CGRectMake(10, 10, 300, 100), "node"));
        for (int i = 0; i < c.children; ++i)
            node.addChild(control("AXStaticText", CGRectMake(20 + 30 * i, 20, 25, 20), ("child" + std::to_string(i)).c_str()));
        EXPECT_EQ(walkTitles(node), c.expected);
    }
}

// A link in a web page can hold a large subtree; the walk must not ask for it only to drop it.
TEST_F(VisibleTreeWalkTest, LeavesAreIncludedWithoutReadingTheirChildren) {
    sim->countReadsByNode();
    for (const char* role : {"AXLink", "AXComboBox"}) {
        SCOPED_TRACE(role);
        auto leaf = window.addChild(control(role, CGRectMake(10, 10, 300, 100), role));
        leaf.addChild(control("AXStaticText", CGRectMake(20, 20, 25, 20), "inner"));
        auto titles = walkTitles(window);
        EXPECT_EQ(std::count(titles.begin(), titles.end(), role), 1);
        EXPECT_EQ(std::count(titles.begin(), titles.end(), "inner"), 0);
        for (const char* children : {"AXVisibleChildren", "AXChildrenInNavigationOrder", "AXChildren"})
            EXPECT_EQ(sim->readCount(leaf, children), 0u) << children;
    }
}

TEST_F(VisibleTreeWalkTest, ChildrenOutsideTheClipOrTooLowAreSkippedWithTheirSubtrees) {
    auto outside = window.addChild(control("AXGroup", CGRectMake(900, 0, 100, 100)));
    outside.addChild(control("AXCheckBox", CGRectMake(10, 10, 10, 10), "inside but under an outsider"));
    auto thinGroup = window.addChild(control("AXGroup", CGRectMake(0, 100, 400, 0.5)));
    thinGroup.addChild(control("AXCheckBox", CGRectMake(10, 100, 10, 10), "under a thin group"));
    window.addChild(control("AXButton", CGRectMake(0, 200, 100, 1.0), "one point high"));
    window.addChild(control("AXButton", CGRectMake(0, 300, 100, 1.5), "tall enough"));
    EXPECT_EQ(walkTitles(window), (std::vector<std::string>{"under a thin group", "tall enough"}));
}

// Web layouts often wrap visible controls in a group of zero height (or width): it is entered.
TEST_F(VisibleTreeWalkTest, AZeroSizeGroupInsideTheClipIsEntered) {
    auto flat = window.addChild(control("AXGroup", CGRectMake(0, 100, 400, 0)));
    flat.addChild(control("AXButton", CGRectMake(10, 100, 80, 20), "under a zero-height group"));
    auto narrow = window.addChild(control("AXGroup", CGRectMake(500, 0, 0, 300)));
    narrow.addChild(control("AXButton", CGRectMake(500, 10, 80, 20), "under a zero-width group"));
    auto away = window.addChild(control("AXGroup", CGRectMake(0, 700, 400, 0)));
    away.addChild(control("AXButton", CGRectMake(10, 100, 80, 20), "under a zero-height group below the clip"));
    EXPECT_EQ(walkTitles(window),
              (std::vector<std::string>{"under a zero-height group", "under a zero-width group"}));
}

// What each record keeps of its frame: title to frame, in walk order.
std::vector<std::pair<std::string, CGRect>> walkFrames(const SimNode& root, CGRect clip) {
    std::vector<std::pair<std::string, CGRect>> frames;
    for (const auto& element : AXEngine2{}.walkVisibleElements(root.element(), clip))
        frames.emplace_back(element.title().value_or(""), element.frame());
    return frames;
}

// The list of GTK 3's demo at 1560x960, as its application reported it: rows below the list's
// visible edge still claim to be showing, and every named cell reaches 6 points past the list's right
// edge. A Target on them would lie over the window's border, and a click there would leave the window.
TEST_F(VisibleTreeWalkTest, ARecordKeepsOnlyThePartShownByItsScrollingAncestorsAndTheWindow) {
    const CGRect gtkWindow = CGRectMake(0, 0, 1560, 960);
    auto demo = app.addWindow(control("AXWindow", gtkWindow, "Application Class"));
    auto pane = demo.addChild(control("AXScrollArea", CGRectMake(6, 52, 220, 902)));
    auto list = pane.addChild(control("AXOutline", CGRectMake(6, 52, 220, 902)));
    list.addTo("AXVisibleRows", control("AXCell", CGRectMake(46, 927, 186, 21), "Size Groups"));
    list.addTo("AXVisibleRows", control("AXCell", CGRectMake(46, 950, 186, 21), "Spin Button"));
    list.addTo("AXVisibleRows", control("AXCell", CGRectMake(46, 973, 186, 21), "Spinner"));
    // A control reaching out of the window: only its part inside is kept.
    demo.addChild(control("AXButton", CGRectMake(1500, 900, 100, 100), "Corner"));

    const std::vector<std::pair<std::string, CGRect>> expected{
        {"Size Groups", CGRectMake(46, 927, 180, 21)},  // cut at the list's right edge
        {"Spin Button", CGRectMake(46, 950, 180, 4)},   // and at its bottom edge
        {"Corner", CGRectMake(1500, 900, 60, 60)},      // "Spinner" lies wholly below the list: no record
    };
    EXPECT_EQ(walkFrames(demo, gtkWindow), expected);
}

// Only containers that scroll their content clip it: a web layout's group or list may let its members
// stand outside its own frame (floated items, a drop-down menu), and those are shown.
TEST_F(VisibleTreeWalkTest, OnlyScrollingContainersNarrowTheClipAndEachNarrowsItFurther) {
    struct Case {
        const char* container;
        CGRect kept;
    };
    const Case cases[] = {
        {"AXScrollArea", CGRectMake(100, 100, 50, 10)},
        {"AXTable", CGRectMake(100, 100, 50, 10)},
        {"AXOutline", CGRectMake(100, 100, 50, 10)},
        {"AXWebArea", CGRectMake(100, 100, 50, 10)},
        {"AXGroup", CGRectMake(100, 100, 100, 10)},
        {"AXList", CGRectMake(100, 100, 100, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.container);
        // The outer pane cuts the member's bottom, a scrolling inner container its right side too.
        auto outer = app.addNode(control("AXScrollArea", CGRectMake(0, 0, 400, 110)));
        auto inner = outer.addChild(control(c.container, CGRectMake(50, 50, 100, 300)));
        inner.set("AXVisibleRows", ValueList{});  // tables and outlines list their rows
        auto member = app.addNode(control("AXCheckBox", CGRectMake(100, 100, 100, 20), "member"));
        inner.appendTo("AXVisibleRows", member);
        inner.appendTo("AXVisibleChildren", member);
        auto frames = walkFrames(outer, kWindow);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].second, c.kept);
    }
}

// Where the application's side knows better than the role, its word counts: a web page's table lets a
// row's menu hang below it (measured: Firefox and Chromium lost "Copy row" and "Delete row", and kept
// "Edit row" as a 5-point strip on the table's edge), a web page's scrolled group cuts its buttons.
TEST_F(VisibleTreeWalkTest, TheContainersOwnWordOnClippingCountsBeforeItsRole) {
    struct Case {
        const char* container;
        std::optional<bool> clips;
        std::vector<std::pair<std::string, CGRect>> expected;
    };
    const CGRect below = CGRectMake(90, 120, 60, 40), across = CGRectMake(90, 95, 60, 40);
    const Case cases[] = {
        {"AXTable", false, {{"Edit row", across}, {"Copy row", below}}},
        {"AXTable", std::nullopt, {{"Edit row", CGRectMake(90, 95, 60, 15)}}},
        {"AXGroup", true, {{"Edit row", CGRectMake(90, 95, 60, 15)}}},
        {"AXGroup", std::nullopt, {{"Edit row", across}, {"Copy row", below}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.container) + (c.clips ? (*c.clips ? " cutting" : " not cutting") : " by role"));
        auto page = app.addNode(control("AXWebArea", kWindow));
        auto table = page.addChild(control(c.container, CGRectMake(10, 60, 200, 50)));
        if (c.clips) table.set(kClipsContentAttribute, *c.clips);
        table.set("AXVisibleRows", ValueList{});
        for (const auto& [title, frame] : {std::pair{"Edit row", across}, std::pair{"Copy row", below}}) {
            auto member = app.addNode(control("AXButton", frame, title));
            table.appendTo("AXVisibleRows", member);
            table.appendTo("AXVisibleChildren", member);
        }
        EXPECT_EQ(walkFrames(page, kWindow), c.expected);
    }
}

// A row just outside its list (Qt reports it showing) meets the list's border in a line a point wide:
// no Target.
TEST_F(VisibleTreeWalkTest, AShownPartAPointAcrossIsNoTarget) {
    auto list = window.addChild(control("AXScrollArea", CGRectMake(404, 275, 286, 160)));
    list.set("AXVisibleChildren", ValueList{});
    list.appendTo("AXVisibleChildren", app.addNode(control("AXStaticText", CGRectMake(405, 262, 270, 14), "Item 4")));
    list.appendTo("AXVisibleChildren", app.addNode(control("AXStaticText", CGRectMake(405, 276, 270, 14), "Item 5")));
    list.appendTo("AXVisibleChildren", app.addNode(control("AXStaticText", CGRectMake(404, 300, 1, 14), "Sliver")));
    auto frames = walkFrames(window, kWindow);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].second, CGRectMake(405, 276, 270, 14));
}

// A scrolling container whose toolkit gives it no size (GTK's unmapped objects) knows nothing of what
// it shows: its members are kept as they are.
TEST_F(VisibleTreeWalkTest, AScrollingContainerWithoutAreaDoesNotHideItsMembers) {
    auto pane = window.addChild(control("AXScrollArea", CGRectMake(10, 10, 0, 300)));
    pane.set("AXVisibleChildren", ValueList{});
    pane.appendTo("AXVisibleChildren", app.addNode(control("AXButton", CGRectMake(20, 20, 80, 20), "inside")));
    auto frames = walkFrames(window, kWindow);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].second, CGRectMake(20, 20, 80, 20));
}

TEST_F(VisibleTreeWalkTest, AnUnreadableChildEndsItsParentsLoopOnly) {
    auto group = window.addChild(control("AXGroup", CGRectMake(0, 0, 400, 300)));
    group.addChild(control("AXCheckBox", CGRectMake(0, 0, 10, 10), "first"));
    group.addChild(control("AXCheckBox", CGRectMake(0, 20, 10, 10), "second"));
    group.addChild(control("AXCheckBox", CGRectMake(0, 40, 10, 10), "third")).fail("AXRole", kAXErrorCannotComplete);
    group.addChild(control("AXCheckBox", CGRectMake(0, 60, 10, 10), "fourth"));
    auto noFrame = window.addChild(control("AXGroup", CGRectMake(0, 300, 400, 100)));
    noFrame.addChild(control("AXCheckBox", CGRectMake(0, 300, 10, 10), "fifth")).failMultiple(kAXErrorCannotComplete);
    noFrame.addChild(control("AXCheckBox", CGRectMake(0, 320, 10, 10), "sixth"));
    window.addChild(control("AXCheckBox", CGRectMake(0, 500, 10, 10), "after"));
    EXPECT_EQ(walkTitles(window), (std::vector<std::string>{"first", "second", "after"}));
}

TEST_F(VisibleTreeWalkTest, TablesUseVisibleRowsThenRowsOnlyWhenThereIsNoValue) {
    struct Case {
        AXError visibleRows;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {kAXErrorSuccess, {"visible"}},
        {kAXErrorNoValue, {"all"}},
        {kAXErrorCannotComplete, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.visibleRows);
        auto table = app.addNode(control("AXTable", CGRectMake(0, 0, 400, 300)));
        auto visible = table.addTo("AXVisibleRows", control("AXRow", CGRectMake(0, 0, 400, 20)));
        visible.addChild(control("AXStaticText", CGRectMake(0, 0, 100, 20), "visible"));
        auto any = table.addTo("AXRows", control("AXRow", CGRectMake(0, 20, 400, 20)));
        any.addChild(control("AXStaticText", CGRectMake(0, 20, 100, 20), "all"));
        if (c.visibleRows != kAXErrorSuccess) table.fail("AXVisibleRows", c.visibleRows);
        EXPECT_EQ(walkTitles(table), c.expected);
    }
}

TEST_F(VisibleTreeWalkTest, NavigationOrderStandsInForMissingOrEmptyVisibleChildren) {
    auto group = window.addChild(control("AXGroup", CGRectMake(0, 0, 400, 300)));
    group.set("AXVisibleChildren", ValueList{});
    auto hidden = app.addNode(control("AXCheckBox", CGRectMake(0, 0, 10, 10), "by navigation order"));
    group.appendTo("AXChildrenInNavigationOrder", hidden);
    EXPECT_EQ(walkTitles(window), (std::vector<std::string>{"by navigation order"}));
}

TEST_F(VisibleTreeWalkTest, AddressFieldIsLeftOutButItsChildrenAreWalked) {
    auto field = window.addChild(control("AXTextField", CGRectMake(0, 0, 400, 30), "address"));
    field.set("AXIdentifier", "WEB_BROWSER_ADDRESS_AND_SEARCH_FIELD");
    field.addChild(control("AXButton", CGRectMake(0, 0, 30, 30), "reload"));
    EXPECT_EQ(walkTitles(window), (std::vector<std::string>{"reload"}));
}

TEST_F(VisibleTreeWalkTest, EqualElementsInDifferentBranchesAppearOnceInThePlaceOfTheFirst) {
    auto left = window.addChild(control("AXGroup", CGRectMake(0, 0, 400, 300)));
    left.addChild(control("AXCheckBox", CGRectMake(5, 5, 10, 10), "first copy"));
    window.addChild(control("AXStaticText", CGRectMake(0, 400, 50, 10), "between"));
    auto right = window.addChild(control("AXGroup", CGRectMake(400, 0, 400, 300)));
    right.addChild(control("AXCheckBox", CGRectMake(5, 5, 10, 10), "second copy"));
    EXPECT_EQ(walkTitles(window), (std::vector<std::string>{"first copy", "between"}));
}

TEST_F(VisibleTreeWalkTest, ATreeThatLeadsBackToAnAncestorGivesAFiniteSet) {
    auto outer = window.addChild(control("AXGroup", CGRectMake(0, 0, 400, 300)));
    auto inner = outer.addChild(control("AXGroup", CGRectMake(0, 0, 200, 200)));
    inner.addChild(control("AXCheckBox", CGRectMake(5, 5, 10, 10), "leaf"));
    inner.addChild(outer);   // back to the grandparent
    inner.addChild(window);  // and to the root
    inner.addChild(inner);   // and to itself
    EXPECT_EQ(walkTitles(window), (std::vector<std::string>{"leaf"}));
}

TEST_F(VisibleTreeWalkTest, ARootWithoutARecordGivesNothing) {
    window.addChild(control("AXCheckBox", CGRectMake(5, 5, 10, 10), "unreached"));
    window.failMultiple(kAXErrorInvalidUIElement);
    EXPECT_TRUE(walkTitles(window).empty());
}

TEST_F(VisibleTreeWalkTest, ADeepChainIsWalkedWithoutExhaustingTheStack) {
    auto node = window;
    for (int depth = 0; depth < 20000; ++depth) node = node.addChild(control("AXGroup", CGRectMake(0, 0, 100, 100)));
    node.addChild(control("AXCheckBox", CGRectMake(5, 5, 10, 10), "bottom"));
    EXPECT_EQ(walkTitles(window), (std::vector<std::string>{"bottom"}));
}

}  // namespace
}  // namespace swisky
