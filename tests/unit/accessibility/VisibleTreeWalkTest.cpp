#include <algorithm>

#include <gtest/gtest.h>

#include "accessibility/AXEngine2.h"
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
