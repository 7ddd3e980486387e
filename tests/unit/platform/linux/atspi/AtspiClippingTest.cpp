#include <gtest/gtest.h>

#include "platform/linux/atspi/AtspiClipping.h"
#include "platform/linux/atspi/AtspiRoles.h"

namespace swisky {
namespace {

using F = AtspiField;
using Nodes = std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>;

AtspiRef refOf(const std::string& path) { return {":1.4", path}; }

struct Recorded {
    std::string path;
    std::uint32_t role;
    CGRect extents;
    bool showing;
    std::vector<std::string> children = {};
};

// Nodes as a snapshot holds them, parents and their members' states filled in.
Nodes nodesOf(const std::vector<Recorded>& recorded) {
    Nodes nodes;
    for (const auto& r : recorded) {
        AtspiNode node;
        node.ref = refOf(r.path);
        node.role = r.role;
        node.extents = r.extents;
        node.states = r.showing ? atspiState::bit(atspiState::showing) : 0;
        for (const auto& child : r.children) node.children.push_back(refOf(child));
        node.childCount = static_cast<int>(r.children.size());
        for (auto field : {F::role, F::extents, F::states, F::children, F::childCount}) node.set(field);
        nodes[node.ref] = node;
    }
    for (auto& [ref, node] : nodes)
        for (const auto& child : node.children) {
            nodes.at(child).parent = ref;
            node.childStates.push_back(nodes.at(child).states);
        }
    return nodes;
}

constexpr std::uint32_t kSection = 85, kTableRow = 90, kTableCell = 56, kPageTabList = 38;

// Firefox ESR showing a page with a box scrolled to its middle (buttons 1 and 4 scrolled out above it,
// 5 cut by its top edge), a horizontal box whose first links lie left of the window, and a table whose
// cell holds a menu reaching below the table; as it answered, trimmed.
Nodes recordedPage() {
    return nodesOf({
        {"/window", atspiRole::frame, CGRectMake(0, 0, 1200, 900), true, {"/document"}},
        {"/document", atspiRole::documentWeb, CGRectMake(1, 105, 1200, 815), true, {"/box", "/hbox", "/table", "/sr"}},
        {"/box", kSection, CGRectMake(9, 187, 302, 152), true, {"/s1", "/s4", "/s5", "/s9"}},
        {"/s1", atspiRole::pushButton, CGRectMake(14, 1, 61, 40), false},
        {"/s4", atspiRole::pushButton, CGRectMake(14, 133, 61, 40), false},
        {"/s5", atspiRole::pushButton, CGRectMake(14, 177, 61, 40), true},
        {"/s9", atspiRole::pushButton, CGRectMake(14, 353, 61, 40), false},
        {"/hbox", kSection, CGRectMake(9, 362, 302, 21), true, {"/side1", "/side3", "/side7"}},
        {"/side1", atspiRole::link, CGRectMake(-200, 363, 90, 19), false},
        {"/side3", atspiRole::link, CGRectMake(-20, 363, 90, 19), true},
        {"/side7", atspiRole::link, CGRectMake(340, 363, 90, 19), false},
        {"/table", atspiRole::table, CGRectMake(9, 383, 147, 58), true, {"/row"}},
        {"/row", kTableRow, CGRectMake(12, 386, 141, 27), true, {"/cell"}},
        {"/cell", kTableCell, CGRectMake(88, 386, 65, 27), true, {"/actions", "/menu"}},
        {"/actions", atspiRole::pushButton, CGRectMake(90, 388, 61, 23), true},
        {"/menu", kSection, CGRectMake(89, 397, 63, 122), true, {"/edit", "/copy"}},
        {"/edit", atspiRole::pushButton, CGRectMake(90, 398, 61, 40), true},
        {"/copy", atspiRole::pushButton, CGRectMake(90, 438, 61, 40), true},
        // A text for screen readers only, in a box of a pixel: not showing, wherever it is.
        {"/sr", kSection, CGRectMake(300, 600, 400, 30), true, {"/srtext"}},
        {"/srtext", atspiRole::label, CGRectMake(300, 600, 1, 1), false},
    });
}

TEST(AtspiClippingTest, InAPageOnlyAContainerHidingAMemberInViewCuts) {
    const AtspiToolkitRules browser{.showsPagesAsDocuments = true};
    auto nodes = recordedPage();
    markClippingContainers(refOf("/window"), nodes, browser);
    struct Case {
        const char* path;
        std::optional<bool> clips;
    };
    const Case cases[] = {
        {"/window", std::nullopt},    // outside the page: its role tells
        {"/document", std::nullopt},  // the page's viewport: its role tells
        {"/box", true},               // buttons scrolled out above and below it, in the page's view
        {"/hbox", true},              // a link scrolled out right of it ("/side1" lies left of the window)
        {"/table", false},            // the menu hanging below it is shown
        {"/row", false},
        {"/cell", false},
        {"/menu", false},
        {"/sr", false},               // a pixel says nothing
    };
    for (const auto& c : cases) EXPECT_EQ(nodes.at(refOf(c.path)).clipsMembers, c.clips) << c.path;
}

// What a page hides outside the window, or outside a box that cuts, tells nothing of the containers
// inside: only the box is marked.
TEST(AtspiClippingTest, AMemberHiddenOutsideTheViewTellsNothing) {
    const AtspiToolkitRules browser{.showsPagesAsDocuments = true};
    auto nodes = nodesOf({
        {"/window", atspiRole::frame, CGRectMake(0, 0, 800, 600), true, {"/document"}},
        {"/document", atspiRole::documentWeb, CGRectMake(0, 100, 800, 500), true, {"/list", "/box"}},
        // A long list scrolled with the page: its first items lie above the page, over the tool bar.
        {"/list", atspiRole::list, CGRectMake(0, -400, 800, 700), true, {"/above", "/shown"}},
        {"/above", atspiRole::listItem, CGRectMake(0, 50, 800, 20), false},
        {"/shown", atspiRole::listItem, CGRectMake(0, 200, 800, 20), true},
        {"/box", kSection, CGRectMake(0, 300, 400, 100), true, {"/inner"}},
        {"/inner", kSection, CGRectMake(0, 250, 400, 300), true, {"/gone", "/kept"}},
        {"/gone", atspiRole::pushButton, CGRectMake(0, 450, 80, 20), false},
        {"/kept", atspiRole::pushButton, CGRectMake(0, 320, 80, 20), true},
    });
    markClippingContainers(refOf("/window"), nodes, browser);
    EXPECT_EQ(nodes.at(refOf("/list")).clipsMembers, false);
    EXPECT_EQ(nodes.at(refOf("/box")).clipsMembers, false);
    EXPECT_EQ(nodes.at(refOf("/inner")).clipsMembers, true);
}

// A Qt 6 tab widget with more tabs than fit, scrolled to tab 11, as it answered (a narrower tab 12):
// every tab showing, tab 12 under the bar's scroll arrows, the later ones right of the bar.
TEST(AtspiClippingTest, QtContainersCutAndATabUnderTheArrowsKeepsOnlyWhatTheyLeave) {
    const AtspiToolkitRules qt{.membersDrawnInsideParents = true};
    auto nodes = nodesOf({
        {"/window", atspiRole::frame, CGRectMake(101, 120, 600, 460), true, {"/tabs"}},
        {"/tabs", kPageTabList, CGRectMake(112, 441, 420, 26), true, {"/t5", "/t11", "/t12", "/t13", "/left", "/right"}},
        {"/t5", atspiRole::pageTab, CGRectMake(93, 441, 56, 26), true},
        {"/t11", atspiRole::pageTab, CGRectMake(437, 441, 64, 26), true},
        {"/t12", atspiRole::pageTab, CGRectMake(501, 441, 30, 26), true},
        {"/t13", atspiRole::pageTab, CGRectMake(531, 441, 64, 26), true},
        {"/left", atspiRole::pushButton, CGRectMake(501, 441, 16, 26), true},
        {"/right", atspiRole::pushButton, CGRectMake(516, 441, 16, 26), true},
    });
    markClippingContainers(refOf("/window"), nodes, qt);
    EXPECT_EQ(nodes.at(refOf("/window")).clipsMembers, true);
    EXPECT_EQ(nodes.at(refOf("/tabs")).clipsMembers, true);
    EXPECT_FALSE(nodes.at(refOf("/t12")).isShowing()) << "wholly under the arrows";
    EXPECT_FALSE(atspiState::has(nodes.at(refOf("/tabs")).childStates[2], atspiState::showing));
    EXPECT_EQ(nodes.at(refOf("/t13")).extents, CGRectMake(532, 441, 63, 26)) << "right of the arrows only";
    EXPECT_EQ(nodes.at(refOf("/t11")).extents, CGRectMake(437, 441, 64, 26));
    EXPECT_EQ(nodes.at(refOf("/t5")).extents, CGRectMake(93, 441, 56, 26)) << "the bar's own edge cuts it later";
    EXPECT_TRUE(nodes.at(refOf("/right")).isShowing());
}

TEST(AtspiClippingTest, OtherToolkitsAreLeftToTheirRoles) {
    auto nodes = recordedPage();
    markClippingContainers(refOf("/window"), nodes, AtspiToolkitRules{});
    for (const auto& [ref, node] : nodes) EXPECT_FALSE(node.clipsMembers) << ref.path;
}

TEST(AtspiClippingTest, TheUncoveredPartOfAFrame) {
    const CGRect frame = CGRectMake(100, 100, 100, 50);
    struct Case {
        CGRect cover;
        CGRect left;
    };
    const Case cases[] = {
        {CGRectMake(80, 90, 40, 80), CGRectMake(120, 100, 80, 50)},    // across its left edge
        {CGRectMake(180, 100, 40, 50), CGRectMake(100, 100, 80, 50)},  // across its right edge
        {CGRectMake(90, 80, 120, 30), CGRectMake(100, 110, 100, 40)},  // across its top
        {CGRectMake(100, 140, 100, 30), CGRectMake(100, 100, 100, 40)},  // across its bottom
        {CGRectMake(90, 90, 200, 200), CGRectMake(100, 100, 0, 0)},    // whole
        {CGRectMake(140, 100, 20, 50), frame},                         // a band in the middle: two parts
        {CGRectMake(120, 110, 20, 20), frame},                         // inside it
        {CGRectMake(200, 100, 20, 50), frame},                         // beside it
    };
    for (const auto& c : cases) EXPECT_EQ(uncoveredPart(frame, c.cover), c.left);
}

}  // namespace
}  // namespace swisky
