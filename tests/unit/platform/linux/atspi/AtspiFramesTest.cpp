#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "platform/linux/atspi/AtspiFrames.h"
#include "platform/linux/atspi/AtspiRoles.h"

namespace swisky {
namespace {

using Nodes = std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>;

AtspiRef refOf(const char* path) { return {":1.2", path}; }

void add(Nodes& nodes, const char* path, CGRect extents, std::vector<const char*> children = {}) {
    AtspiNode node;
    node.ref = refOf(path);
    node.extents = extents;
    node.set(AtspiField::extents);
    for (const auto* child : children) node.children.push_back(refOf(child));
    node.set(AtspiField::children);
    nodes[node.ref] = node;
}

CGPoint originOf(const Nodes& nodes, const char* path) { return nodes.at(refOf(path)).extents.origin; }

void setShowing(Nodes& nodes, std::initializer_list<const char*> paths) {
    for (const auto* path : paths) {
        auto& node = nodes.at(refOf(path));
        node.states |= atspiState::bit(atspiState::showing);
        node.set(AtspiField::states);
    }
}

// LibreOffice Writer 7.4 on GTK 3, as it answered: its own root pane fills the GTK box below the menu
// bar but reports the box's origin without the menu bar; the sidebar inside it is GTK again.
Nodes recordedWriterWindow() {
    Nodes nodes;
    add(nodes, "/frame", CGRectMake(0, 0, 1600, 1000), {"/client"});
    add(nodes, "/client", CGRectMake(0, 19, 1600, 981), {"/menus", "/box"});
    add(nodes, "/menus", CGRectMake(0, 19, 1600, 25));
    add(nodes, "/box", CGRectMake(0, 44, 1600, 956), {"/rootPane"});
    add(nodes, "/rootPane", CGRectMake(0, 19, 1600, 956), {"/toolbars", "/deck"});
    add(nodes, "/toolbars", CGRectMake(0, 19, 1600, 78), {"/save"});
    add(nodes, "/save", CGRectMake(92, 21, 44, 35));
    add(nodes, "/deck", CGRectMake(1550, 99, 48, 852), {"/gtkDeck"});
    add(nodes, "/gtkDeck", CGRectMake(1550, 124, 48, 852), {"/sidebarButton"});
    add(nodes, "/sidebarButton", CGRectMake(1554, 126, 36, 34));
    return nodes;
}

TEST(AtspiFramesTest, EmbeddedControlsMoveToWhereTheirContainerIs) {
    auto nodes = recordedWriterWindow();
    auto seams = reconcileFrames(refOf("/frame"), nodes);
    EXPECT_EQ(originOf(nodes, "/menus"), (CGPoint{0, 19}));           // the GTK menu bar was right
    EXPECT_EQ(originOf(nodes, "/rootPane"), (CGPoint{0, 44}));        // fills the box below it
    EXPECT_EQ(originOf(nodes, "/save"), (CGPoint{92, 46}));           // drawn under the menu bar
    EXPECT_EQ(originOf(nodes, "/deck"), (CGPoint{1550, 124}));
    EXPECT_EQ(originOf(nodes, "/sidebarButton"), (CGPoint{1554, 126}));  // GTK again: unmoved
    // Live reads later move the same subtrees: the embedded toolkit's root, and GTK again inside it.
    ASSERT_EQ(seams.size(), 2u);
    std::sort(seams.begin(), seams.end(), [](const auto& a, const auto& b) { return a.ref.path < b.ref.path; });
    EXPECT_EQ(seams[0].ref.path, "/gtkDeck");
    EXPECT_EQ(seams[0].shift, (CGPoint{0, 0}));
    EXPECT_EQ(seams[1].ref.path, "/rootPane");
    EXPECT_EQ(seams[1].shift, (CGPoint{0, 25}));
}

// LibreOffice Calc 7.4 on GTK 3, as it answered: its own tab bar is a menu bar's height too high like
// the rest of its controls, but the GTK buttons that scroll the sheet tabs, in a box a pixel taller
// than the bar that holds it, report where they are drawn.
TEST(AtspiFramesTest, AMemberAPixelTallerThanItsParentIsASeamToo) {
    Nodes nodes;
    add(nodes, "/frame", CGRectMake(0, 0, 1600, 1000), {"/box"});
    add(nodes, "/box", CGRectMake(0, 44, 1600, 956), {"/rootPane"});
    add(nodes, "/rootPane", CGRectMake(0, 19, 1600, 956), {"/tabBar"});
    add(nodes, "/tabBar", CGRectMake(0, 930, 138, 23), {"/gtkBox", "/sheet1"});
    add(nodes, "/sheet1", CGRectMake(138, 930, 73, 23));
    add(nodes, "/gtkBox", CGRectMake(0, 955, 138, 24), {"/buttons"});
    add(nodes, "/buttons", CGRectMake(6, 955, 126, 24), {"/add"});
    add(nodes, "/add", CGRectMake(108, 955, 24, 24));
    // A member a pixel inside its parent's place, nearly its size, is no seam.
    add(nodes, "/inset", CGRectMake(301, 301, 98, 18));
    add(nodes, "/frameOfInset", CGRectMake(300, 300, 100, 20), {"/inset"});
    nodes[refOf("/frame")].children.push_back(refOf("/frameOfInset"));

    reconcileFrames(refOf("/frame"), nodes);

    EXPECT_EQ(originOf(nodes, "/sheet1"), (CGPoint{138, 955}));
    EXPECT_EQ(originOf(nodes, "/add"), (CGPoint{108, 955}));
    EXPECT_EQ(originOf(nodes, "/inset"), (CGPoint{301, 301}));
}

TEST(AtspiFramesTest, FramesOfOneToolkitStayAsTheyAre) {
    Nodes nodes;
    add(nodes, "/frame", CGRectMake(100, 50, 800, 600), {"/scroll"});
    add(nodes, "/scroll", CGRectMake(100, 80, 800, 570), {"/document"});
    add(nodes, "/document", CGRectMake(100, 80, 800, 570), {"/button"});  // fills its scroll pane
    add(nodes, "/button", CGRectMake(120, 2000, 80, 20));                // scrolled far away
    AtspiNode unmapped;
    unmapped.ref = refOf("/hidden");
    unmapped.extents = CGRectMake(-1, -1, -1, -1);
    unmapped.set(AtspiField::extents);
    nodes[unmapped.ref] = unmapped;
    nodes[refOf("/frame")].children.push_back(unmapped.ref);
    auto before = nodes;

    EXPECT_TRUE(reconcileFrames(refOf("/frame"), nodes).empty()) << "a pane its content fills is no seam";
    for (const auto& [ref, node] : before) EXPECT_EQ(nodes.at(ref).extents, node.extents) << ref.path;
}

// GTK 4.8's widget factory under openbox: the X window at (0, 66), 1600 x 868 with its 5-pixel
// client-side margins; the window reports (0, 0, 1590, 858) and its controls relative to that.
struct PlacementCase {
    const char* name;
    CGRect reported;
    WindowPlacement placement;
    std::optional<CGPoint> offset;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class WindowRelativeOffsetTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(WindowRelativeOffsetTest, IsMeasuredAgainstTheXWindow) {
    const auto& c = GetParam();
    auto offset = windowRelativeOffset(c.reported, c.placement);
    ASSERT_EQ(offset.has_value(), c.offset.has_value());
    if (offset) {
        EXPECT_EQ(offset->x, c.offset->x);
        EXPECT_EQ(offset->y, c.offset->y);
    }
}

const CGRect kGtk4Window = CGRectMake(0, 66, 1600, 868);

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowRelativeOffsetTest,
    ::testing::Values(
        PlacementCase{"Gtk4MarginsEqualOnBothSides", CGRectMake(0, 0, 1590, 858), {kGtk4Window, kGtk4Window, {}},
                      CGPoint{5, 71}},
        PlacementCase{"Gtk4MarginsAsTheToolkitSays", CGRectMake(0, 0, 1590, 858),
                      {kGtk4Window, kGtk4Window, CGPoint{3, 2}}, CGPoint{3, 68}},
        PlacementCase{"Gtk4AtTheScreensOrigin", CGRectMake(0, 0, 1590, 858),
                      {CGRectMake(0, 0, 1600, 868), CGRectMake(0, 0, 1600, 868), {}}, CGPoint{5, 5}},
        // GTK 3 reports screen coordinates, the window manager's frame included, also at (0, 0).
        PlacementCase{"ScreenFrameWithDecorations", CGRectMake(0, 0, 800, 620),
                      {CGRectMake(0, 0, 800, 620), CGRectMake(0, 20, 800, 600), {}}, std::nullopt},
        PlacementCase{"ScreenFrameOfTheClient", CGRectMake(121, 140, 640, 520),
                      {CGRectMake(120, 120, 642, 542), CGRectMake(121, 140, 640, 520), {}}, std::nullopt},
        PlacementCase{"ScreenFrameElsewhere", CGRectMake(300, 200, 640, 520), {kGtk4Window, kGtk4Window, {}},
                      std::nullopt},
        PlacementCase{"LargerThanTheXWindow", CGRectMake(0, 0, 1700, 900), {kGtk4Window, kGtk4Window, {}},
                      std::nullopt}));

// LibreOffice Writer 7.4's Format > Character dialog on GTK 3, as it answered: the page shown lies in
// a notebook whose tabs are hidden, and that notebook's one tab answers -1 x -1 for its frame.
TEST(AtspiFramesTest, AnObjectWithoutAFrameSpansItsShowingMembers) {
    const auto unknown = CGRectMake(-1, -1, -1, -1);
    Nodes nodes;
    add(nodes, "/dialog", CGRectMake(467, 234, 667, 572), {"/tabs"});
    add(nodes, "/tabs", CGRectMake(483, 306, 623, 349), {"/page", "/unlaid"});
    add(nodes, "/page", unknown, {"/panel", "/inner"});
    add(nodes, "/panel", CGRectMake(489, 312, 611, 337), {"/family"});
    add(nodes, "/family", CGRectMake(562, 312, 538, 34));
    add(nodes, "/inner", unknown, {"/preview", "/closed"});  // framed by its members first
    add(nodes, "/preview", CGRectMake(496, 668, 609, 75));
    add(nodes, "/closed", CGRectMake(2000, 2000, 10, 10));    // not showing: no part of the span
    add(nodes, "/unlaid", unknown, {"/nothing"});             // no member with a frame: stays unknown
    add(nodes, "/nothing", unknown);
    setShowing(nodes, {"/dialog", "/tabs", "/page", "/panel", "/family", "/inner", "/preview", "/unlaid", "/nothing"});

    frameFromMembers(refOf("/dialog"), nodes);

    EXPECT_EQ(nodes.at(refOf("/inner")).extents, CGRectMake(496, 668, 609, 75));
    EXPECT_EQ(nodes.at(refOf("/page")).extents, CGRectMake(489, 312, 616, 431));
    EXPECT_TRUE(nodes.at(refOf("/page")).framedByMembers);
    EXPECT_EQ(nodes.at(refOf("/unlaid")).extents, unknown);
    EXPECT_FALSE(nodes.at(refOf("/unlaid")).framedByMembers);
    EXPECT_FALSE(nodes.at(refOf("/tabs")).framedByMembers) << "a frame the toolkit knew stays";
    EXPECT_EQ(nodes.at(refOf("/tabs")).extents, CGRectMake(483, 306, 623, 349));
}

TEST(AtspiFramesTest, AHiddenObjectWithoutAFrameStaysWithout) {
    Nodes nodes;
    add(nodes, "/window", CGRectMake(0, 0, 800, 600), {"/page"});
    add(nodes, "/page", CGRectMake(-1, -1, -1, -1), {"/button"});  // a page not shown
    add(nodes, "/button", CGRectMake(10, 10, 80, 20));
    setShowing(nodes, {"/window", "/button"});
    frameFromMembers(refOf("/window"), nodes);
    EXPECT_EQ(nodes.at(refOf("/page")).extents, CGRectMake(-1, -1, -1, -1));
}

TEST(AtspiFramesTest, MovedFramesKeepTheirSizeAndUnmappedOnesStay) {
    Nodes nodes;
    add(nodes, "/window", CGRectMake(0, 0, 1590, 858), {"/entry", "/hidden"});
    add(nodes, "/entry", CGRectMake(10, 56, 468, 34));
    add(nodes, "/hidden", CGRectMake(10, 56, 0, 0));  // a widget on a page not shown
    moveFrames(nodes, {5, 71});
    EXPECT_EQ(originOf(nodes, "/window").y, 71);
    EXPECT_EQ(originOf(nodes, "/entry").x, 15);
    EXPECT_EQ(originOf(nodes, "/entry").y, 127);
    EXPECT_EQ(nodes.at(refOf("/entry")).extents.size.width, 468);
    EXPECT_EQ(originOf(nodes, "/hidden").x, 10);
}

struct ScaleCase {
    const char* name;
    std::vector<CGRect> reported;
    std::vector<CGRect> xAreas;
    std::optional<double> scale;
};

class FrameScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(FrameScaleTest, IsMeasuredAgainstTheXWindows) { EXPECT_EQ(frameScale(GetParam().reported, GetParam().xAreas), GetParam().scale); }

INSTANTIATE_TEST_SUITE_P(
    Windows, FrameScaleTest,
    ::testing::Values(
        // Qt 6.4 with QT_SCALE_FACTOR=1.5, as measured: a dialog, and the main window maximised below
        // the window manager's title bar (its sides round differently).
        ScaleCase{"QtDialog", {CGRectMake(284, 134, 537, 400)}, {CGRectMake(426, 201, 806, 600)}, 1.5},
        ScaleCase{"QtMaximised", {CGRectMake(0, 13, 1067, 654)}, {CGRectMake(0, 19, 1600, 981)}, 1.5},
        // GTK 3 with GDK_SCALE=2.
        ScaleCase{"Gtk3Doubled", {CGRectMake(0, 0, 1366, 741)}, {CGRectMake(0, 0, 2732, 1482)}, 2.0},
        // The process's other window is the one that matches.
        ScaleCase{"SecondWindow", {CGRectMake(284, 134, 537, 400)},
                  {CGRectMake(0, 19, 1600, 981), CGRectMake(426, 201, 806, 600)}, 1.5},
        // Not scaled: a frame with the window manager's decorations, GTK 4's window-relative frame,
        // a window elsewhere of a scaled size, sides that disagree.
        ScaleCase{"WithDecorations", {CGRectMake(0, 0, 800, 620)}, {CGRectMake(0, 20, 800, 600)}, std::nullopt},
        ScaleCase{"Gtk4WindowRelative", {CGRectMake(0, 0, 1590, 858)}, {CGRectMake(0, 66, 1600, 868)}, std::nullopt},
        ScaleCase{"Elsewhere", {CGRectMake(284, 134, 537, 400)}, {CGRectMake(100, 100, 806, 600)}, std::nullopt},
        ScaleCase{"SidesDisagree", {CGRectMake(284, 134, 537, 400)}, {CGRectMake(426, 201, 806, 480)}, std::nullopt},
        ScaleCase{"NoFrame", {CGRectMake(-1, -1, -1, -1)}, {CGRectMake(0, 0, 800, 600)}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AtspiFramesTest, ScaledFramesGrowFromTheScreensCornerAndUnmappedOnesStay) {
    EXPECT_EQ(scaledBy(CGRectMake(470, 499, 80, 24), 1.5), CGRectMake(705, 748.5, 120, 36));
    const auto unmapped = CGRectMake(INT_MIN, INT_MIN, 1, 1);
    EXPECT_EQ(scaledBy(unmapped, 1.5), unmapped);
}

}  // namespace
}  // namespace swisky
