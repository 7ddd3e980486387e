#include <gtest/gtest.h>

#include <unordered_map>

#include "platform/linux/AtspiNodeAttributes.h"
#include "platform/linux/AtspiRoles.h"
#include "platform/linux/AtspiShownTexts.h"

namespace swisky {
namespace {

using F = AtspiField;
using NodeMap = std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>;

constexpr std::uint32_t kPageTab = 37;
constexpr std::uint32_t kParagraph = 73;
constexpr std::uint32_t kStatic = 116;
constexpr std::uint32_t kWidget = 67;

// A small tree as a snapshot holds it, built from what the toolkits answered (names, roles and
// frames copied from GTK 4.8's widget factory and Chromium's form page).
class Tree {
public:
    AtspiRef add(const AtspiRef& parent, std::uint32_t role, std::string name, CGRect frame) {
        AtspiRef ref{":1.9", "/n" + std::to_string(nodes.size())};
        AtspiNode node;
        node.ref = ref;
        node.parent = parent;
        node.role = role;
        node.name = std::move(name);
        node.states = atspiState::bit(atspiState::showing);
        node.extents = frame;
        for (auto field : {F::role, F::name, F::states, F::parent, F::extents, F::childCount, F::children}) node.set(field);
        nodes.emplace(ref, std::move(node));
        if (auto found = nodes.find(parent); found != nodes.end()) {
            found->second.children.push_back(ref);
            found->second.childStates.push_back(atspiState::bit(atspiState::showing));
            found->second.childCount = static_cast<int>(found->second.children.size());
        }
        return ref;
    }
    const AtspiNode& operator[](const AtspiRef& ref) const { return nodes.at(ref); }
    bool showing(const AtspiRef& ref) const { return atspiState::has(nodes.at(ref).states, atspiState::showing); }
    bool listedAsShowing(const AtspiRef& ref) const {
        const auto& parent = nodes.at(nodes.at(ref).parent);
        for (std::size_t i = 0; i < parent.children.size(); ++i)
            if (parent.children[i] == ref) return atspiState::has(parent.childStates[i], atspiState::showing);
        return false;
    }

    NodeMap nodes;
};

TEST(AtspiShownTextsTest, AControlTakesTheTextOfTheLabelItDraws) {
    Tree tree;
    auto root = tree.add({}, atspiRole::frame, "GTK Widget Factory", {{0, 0}, {1590, 858}});
    // A check button: an icon and its label, named alike.
    auto check = tree.add(root, atspiRole::checkBox, "checkbutton", {{14, 412}, {100, 16}});
    auto icon = tree.add(check, kWidget, "", {{15, 413}, {14, 14}});
    auto checkLabel = tree.add(check, atspiRole::label, "checkbutton", {{34, 412}, {80, 16}});
    // A notebook tab named "Tab" with its label drawn in its place.
    auto tab = tree.add(root, kPageTab, "Tab", {{31, 596}, {44, 30}});
    auto tabLabel = tree.add(tab, atspiRole::label, "Sunset", {{31, 596}, {44, 30}});
    // A stack switcher's button, named with the mnemonic's underscore.
    auto page = tree.add(root, kPageTab, "Page _1", {{612, 10}, {100, 24}});
    auto pageLabel = tree.add(page, atspiRole::label, "Page 1", {{640, 10}, {43, 24}});
    // A button whose label says something else, in another place: both stay.
    auto other = tree.add(root, atspiRole::pushButton, "Close", {{700, 10}, {100, 24}});
    auto otherLabel = tree.add(other, atspiRole::label, "X", {{740, 10}, {10, 24}});

    settleShownTexts(tree.nodes);

    EXPECT_EQ(tree[check].name, "checkbutton");
    EXPECT_FALSE(tree.showing(checkLabel));
    EXPECT_FALSE(tree.listedAsShowing(checkLabel));
    EXPECT_TRUE(tree.showing(icon));
    EXPECT_EQ(tree[tab].name, "Sunset");
    EXPECT_FALSE(tree.showing(tabLabel));
    EXPECT_EQ(tree[page].name, "Page 1");
    EXPECT_FALSE(tree.showing(pageLabel));
    EXPECT_EQ(tree[other].name, "Close");
    EXPECT_TRUE(tree.showing(otherLabel));
}

TEST(AtspiShownTextsTest, TextSplitIntoStaticTextsIsAGroupAndBlankPiecesAreNotShown) {
    Tree tree;
    auto root = tree.add({}, atspiRole::frame, "Order form", {{0, 0}, {1050, 980}});
    auto paragraph = tree.add(root, kParagraph, "", {{22, 233}, {1026, 20}});
    auto before = tree.add(paragraph, kStatic, "Fill in the form below. Read the ", {{22, 233}, {253, 20}});
    tree.add(paragraph, atspiRole::link, "delivery terms", {{274, 233}, {117, 20}});
    auto lineBreak = tree.add(root, kStatic, "\n", {{283, 268}, {0, 20}});
    auto space = tree.add(root, kStatic, " ", {{300, 431}, {7, 20}});
    // Firefox keeps a paragraph's text in the paragraph; only the link is a child.
    auto whole = tree.add(root, kParagraph, "", {{168, 224}, {1264, 19}});
    tree.nodes.at(whole).text = "Fill in the form below. Read the  first.";
    tree.nodes.at(whole).set(F::text);
    tree.add(whole, atspiRole::link, "delivery terms", {{429, 224}, {117, 19}});

    settleShownTexts(tree.nodes);

    EXPECT_EQ(nodeRole(tree[paragraph]), "AXGroup");
    EXPECT_TRUE(tree.showing(before));
    EXPECT_FALSE(tree.showing(lineBreak));
    EXPECT_FALSE(tree.listedAsShowing(lineBreak));
    EXPECT_FALSE(tree.showing(space));
    EXPECT_EQ(nodeRole(tree[whole]), "AXStaticText");
    EXPECT_TRUE(tree.showing(whole));
}

TEST(AtspiShownTextsTest, ObjectMarkersAndClassNames) {
    EXPECT_EQ(withoutObjectMarkers("Read the \xEF\xBF\xBC first."), "Read the  first.");
    EXPECT_EQ(withoutObjectMarkers("\xEF\xBF\xBC\xEF\xBF\xBC"), "");
    for (const char* name : {"GtkEntry", "GtkComboBoxText", "GtkImage"}) EXPECT_TRUE(isWidgetClassName(name)) << name;
    for (const char* name : {"Gtk", "Gtkentry", "Gtk Entry", "Entry", "GtkEntry field", ""})
        EXPECT_FALSE(isWidgetClassName(name)) << name;
}

}  // namespace
}  // namespace swisky
