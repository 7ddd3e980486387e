#include <gtest/gtest.h>

#include <unordered_map>

#include "platform/linux/atspi/AtspiNodeAttributes.h"
#include "platform/linux/atspi/AtspiRoles.h"
#include "platform/linux/atspi/AtspiShownTexts.h"

namespace swisky {
namespace {

using F = AtspiField;
using NodeMap = std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>;

constexpr std::uint32_t kPageTab = 37;
constexpr std::uint32_t kParagraph = 73;
constexpr std::uint32_t kStatic = 116;
constexpr std::uint32_t kTableCell = 56;
constexpr std::uint32_t kHeading = 83;
constexpr std::uint32_t kBlockQuote = 105;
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

    // Chromium's table cell holds its text again as a static text, two pixels inside.
    auto cell = tree.add(root, kTableCell, "Blue box", {{25, 429}, {74, 24}});
    auto cellText = tree.add(cell, kStatic, "Blue box", {{27, 431}, {70, 20}});

    settleShownTexts(tree.nodes);

    EXPECT_EQ(tree[cell].name, "Blue box");
    EXPECT_FALSE(tree.showing(cellText));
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

// GTK 4 names some buttons only by their class, which is no name: the texts they draw lie in labels a
// box or two further down (the font button's face and size, a tree view's column titles).
TEST(AtspiShownTextsTest, ANamelessButtonTakesTheLabelsItsBoxesHold) {
    Tree tree;
    auto root = tree.add({}, atspiRole::frame, "GTK Widget Factory", {{0, 0}, {1590, 858}});
    auto font = tree.add(root, atspiRole::pushButton, "", {{498, 325}, {110, 24}});
    auto box = tree.add(font, atspiRole::panel, "", {{498, 325}, {110, 24}});
    auto face = tree.add(box, atspiRole::label, "Sans Regular", {{498, 325}, {85, 24}});
    auto sizeBox = tree.add(box, atspiRole::panel, "", {{589, 325}, {19, 24}});
    tree.add(sizeBox, atspiRole::separator, "", {{589, 325}, {1, 24}});
    auto size = tree.add(sizeBox, atspiRole::label, "12", {{590, 325}, {18, 24}});
    auto column = tree.add(root, atspiRole::pushButton, "", {{1483, 57}, {90, 24}});
    auto outer = tree.add(column, atspiRole::panel, "", {{1483, 57}, {90, 24}});
    auto inner = tree.add(outer, atspiRole::panel, "", {{1483, 57}, {33, 24}});
    tree.add(inner, atspiRole::label, "Nick", {{1483, 57}, {33, 24}});
    tree.add(outer, atspiRole::filler, "", {{1557, 57}, {16, 24}});  // the sort arrow
    // A nameless button around an entry holds a control of its own: it takes no text from inside.
    auto holder = tree.add(root, atspiRole::pushButton, "", {{10, 320}, {156, 34}});
    auto holderBox = tree.add(holder, atspiRole::panel, "", {{10, 320}, {156, 34}});
    auto entryLabel = tree.add(holderBox, atspiRole::label, "Name", {{10, 320}, {40, 34}});
    tree.add(holderBox, atspiRole::text, "", {{50, 320}, {100, 34}});
    // A named button keeps its name.
    auto named = tree.add(root, atspiRole::pushButton, "Open", {{700, 10}, {100, 24}});
    auto namedBox = tree.add(named, atspiRole::panel, "", {{700, 10}, {100, 24}});
    auto namedLabel = tree.add(namedBox, atspiRole::label, "Open file", {{720, 10}, {60, 24}});

    settleShownTexts(tree.nodes);

    EXPECT_EQ(tree[font].name, "Sans Regular 12");
    EXPECT_FALSE(tree.showing(face));
    EXPECT_FALSE(tree.showing(size));
    EXPECT_EQ(tree[column].name, "Nick");
    EXPECT_EQ(tree[holder].name, "");
    EXPECT_TRUE(tree.showing(entryLabel));
    EXPECT_EQ(tree[named].name, "Open");
    EXPECT_TRUE(tree.showing(namedLabel));
}

// An editable combo box has no chosen item: what it shows is its entry's text.
TEST(AtspiShownTextsTest, AnEditableComboBoxShowsItsEntrysText) {
    Tree tree;
    auto root = tree.add({}, atspiRole::frame, "GTK Widget Factory", {{0, 0}, {1590, 858}});
    auto editable = tree.add(root, atspiRole::comboBox, "", {{132, 190}, {356, 34}});
    tree.add(editable, atspiRole::menu, "", {{0, 0}, {1, 1}});
    auto entry = tree.add(editable, atspiRole::text, "", {{132, 190}, {320, 34}});
    tree.nodes.at(entry).text = "comboboxentry";
    tree.nodes.at(entry).set(F::text);
    tree.nodes.at(editable).fail(F::chosenItem, kAXErrorCannotComplete);
    // GTK 4's: the entry lies in a box of its own, beside the button that opens the list.
    auto gtk4 = tree.add(root, atspiRole::comboBox, "", {{10, 56}, {468, 34}});
    auto gtk4Box = tree.add(gtk4, atspiRole::panel, "", {{10, 56}, {468, 34}});
    auto gtk4Entry = tree.add(gtk4Box, atspiRole::text, "", {{19, 57}, {415, 32}});
    tree.add(gtk4Box, atspiRole::pushButton, "", {{452, 61}, {16, 24}});
    tree.nodes.at(gtk4Entry).text = "comboboxentry";
    tree.nodes.at(gtk4Entry).set(F::text);
    // A select whose list has chosen an item keeps it.
    auto chosen = tree.add(root, atspiRole::comboBox, "", {{450, 312}, {68, 23}});
    tree.add(chosen, atspiRole::menu, "", {{450, 312}, {68, 23}});
    tree.nodes.at(chosen).chosenText = "Small";
    for (auto field : {F::chosenItem, F::chosenText}) tree.nodes.at(chosen).set(field);

    settleShownTexts(tree.nodes);

    Value value;
    EXPECT_EQ(nodeAttribute(tree[editable], "AXValue", value), kAXErrorSuccess);
    EXPECT_EQ(value.text(), "comboboxentry");
    EXPECT_EQ(nodeAttribute(tree[gtk4], "AXValue", value), kAXErrorSuccess);
    EXPECT_EQ(value.text(), "comboboxentry");
    EXPECT_EQ(nodeAttribute(tree[chosen], "AXValue", value), kAXErrorSuccess);
    EXPECT_EQ(value.text(), "Small");
}

// GTK 3's tree view gives each row of a column with several renderers a nameless cell spanning the
// column, holding a cell per renderer (frames as gtk3-demo reported them): the row is one Target, on
// its named cell, not two.
TEST(AtspiShownTextsTest, ANamelessCellHoldingOnlyCellsStandsForAGroup) {
    Tree tree;
    auto root = tree.add({}, atspiRole::frame, "Application Class", {{0, 0}, {1560, 960}});
    auto list = tree.add(root, 66 /* tree table */, "", {{6, 52}, {220, 902}});
    auto row = tree.add(list, kTableCell, "", {{46, 53}, {178, 21}});
    auto text = tree.add(row, kTableCell, "Application Class", {{46, 53}, {186, 21}});
    tree.add(row, kTableCell, "  ", {{-2147483648.0, -2147483648.0}, {34, 21}});
    // A nameless cell that holds a control of its own stays a cell.
    auto withToggle = tree.add(list, kTableCell, "", {{46, 76}, {178, 21}});
    tree.add(withToggle, atspiRole::checkBox, "done", {{46, 76}, {20, 21}});

    settleShownTexts(tree.nodes);

    EXPECT_EQ(nodeRole(tree[row]), "AXGroup");
    EXPECT_NE(nodeRole(tree[text]), "AXGroup");
    EXPECT_TRUE(tree.showing(text));
    EXPECT_NE(nodeRole(tree[withToggle]), "AXGroup");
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
    tree.nodes.at(whole).text = "Fill in the form below. Read the first.";
    tree.nodes.at(whole).set(F::text);
    tree.add(whole, atspiRole::link, "delivery terms", {{429, 224}, {117, 19}});
    // A line that holds only a field (its text is the field's marker, taken out at read time).
    auto formLine = tree.add(root, kParagraph, "", {{168, 299}, {1264, 23}});
    tree.nodes.at(formLine).set(F::text);
    tree.add(formLine, atspiRole::entry, "Mail", {{209, 299}, {191, 23}});

    settleShownTexts(tree.nodes);

    EXPECT_EQ(nodeRole(tree[paragraph]), "AXGroup");
    EXPECT_TRUE(tree.showing(before));
    EXPECT_FALSE(tree.showing(lineBreak));
    EXPECT_FALSE(tree.listedAsShowing(lineBreak));
    EXPECT_FALSE(tree.showing(space));
    EXPECT_EQ(nodeRole(tree[whole]), "AXStaticText");
    EXPECT_TRUE(tree.showing(whole));
    EXPECT_EQ(nodeRole(tree[formLine]), "AXGroup");
}

// Firefox gives a paragraph's emphasis a static text child, marked in the paragraph's text like a
// link; the rest of the text is the paragraph's own: it stays a text, or "Boats stay" had no Target.
// Chromium's text runs are children the text does not mark: that paragraph is a group.
TEST(AtspiShownTextsTest, AParagraphWithAnEmphasisKeepsItsOwnText) {
    Tree tree;
    auto root = tree.add({}, atspiRole::frame, "Harbour news", {{0, 0}, {1440, 960}});
    auto withText = [&](const AtspiRef& ref, const char* text) {
        tree.nodes.at(ref).text = text;
        tree.nodes.at(ref).set(F::text);
    };
    // Texts as read: the object markers are taken out.
    auto firefox = tree.add(root, kParagraph, "", {{168, 284}, {1264, 20}});
    withText(firefox, "Boats stay until Friday.");
    auto emphasis = tree.add(firefox, kStatic, "", {{257, 284}, {61, 20}});
    withText(emphasis, "in port");
    auto chromium = tree.add(root, kParagraph, "", {{22, 293}, {1026, 20}});
    withText(chromium, "Boats stay until Friday.");
    tree.add(chromium, kStatic, "Boats stay ", {{22, 293}, {90, 20}});
    auto strong = tree.add(chromium, kStatic, "", {{111, 293}, {61, 20}});
    withText(strong, "in port");
    tree.add(strong, kStatic, "in port", {{111, 293}, {61, 20}});
    tree.add(chromium, kStatic, " until Friday.", {{171, 293}, {98, 20}});

    settleShownTexts(tree.nodes);

    EXPECT_EQ(nodeRole(tree[firefox]), "AXStaticText");
    EXPECT_TRUE(tree.showing(emphasis));
    EXPECT_EQ(nodeRole(tree[chromium]), "AXGroup");
}

// A browser's <label> around a field names the field: one Target for that text, on the field.
TEST(AtspiShownTextsTest, ALabelAroundAFieldItNamesLeavesTheFieldAsTheOneTarget) {
    Tree tree;
    auto root = tree.add({}, atspiRole::frame, "Parcel shop", {{0, 0}, {1440, 960}});
    auto withText = [&](const AtspiRef& ref, const char* text) {
        tree.nodes.at(ref).text = text;
        tree.nodes.at(ref).set(F::text);
    };
    // Firefox: the label holds its text itself, the field marked in it.
    auto firefox = tree.add(root, atspiRole::label, "Full name", {{168, 224}, {240, 23}});
    auto firefoxField = tree.add(firefox, atspiRole::entry, "Full name", {{245, 224}, {191, 23}});
    auto check = tree.add(root, atspiRole::label, "Keep me posted", {{168, 263}, {160, 20}});
    auto checkBox = tree.add(check, atspiRole::checkBox, "Keep me posted", {{172, 266}, {14, 14}});
    // Chromium: a nameless label whose text runs are static texts of their own.
    auto chromium = tree.add(root, atspiRole::label, "", {{22, 233}, {262, 22}});
    withText(chromium, "Full name ");
    auto run = tree.add(chromium, kStatic, "Full name ", {{22, 233}, {83, 20}});
    auto chromiumField = tree.add(chromium, atspiRole::entry, "Full name", {{104, 233}, {180, 22}});
    // A label that says more than the field's name, and one beside its field: both stay Targets.
    auto more = tree.add(root, atspiRole::label, "Phone (mornings only)", {{22, 400}, {300, 22}});
    tree.add(more, atspiRole::entry, "Phone", {{140, 400}, {180, 22}});
    auto beside = tree.add(root, atspiRole::label, "Mail", {{168, 300}, {36, 19}});
    auto mailField = tree.add(root, atspiRole::entry, "Mail", {{209, 299}, {191, 23}});

    settleShownTexts(tree.nodes);

    for (const auto& label : {firefox, check, chromium}) EXPECT_EQ(nodeRole(tree[label]), "AXGroup");
    for (const auto& field : {firefoxField, checkBox, chromiumField}) EXPECT_TRUE(tree.listedAsShowing(field));
    EXPECT_FALSE(tree.listedAsShowing(run));
    EXPECT_EQ(nodeRole(tree[more]), "AXStaticText");
    EXPECT_EQ(nodeRole(tree[beside]), "AXStaticText");
    EXPECT_TRUE(tree.showing(mailField));
}

// Headings are passed through and only their children become Targets. Chromium gives a heading's
// text a static text child; Firefox and LibreOffice keep it in the heading itself, where nothing of it
// was found: it becomes a static text child of the heading's own, answering every read from memory.
TEST(AtspiShownTextsTest, AHeadingThatHoldsItsTextGetsItAsAChild) {
    Tree tree;
    auto root = tree.add({}, atspiRole::frame, "Parcel shop", {{0, 0}, {1440, 960}});
    auto firefox = tree.add(root, kHeading, "Order a parcel", {{168, 163}, {1264, 39}});
    auto withLink = tree.add(root, kHeading, "Delivery options", {{168, 263}, {1264, 29}});
    auto link = tree.add(withLink, atspiRole::link, "options", {{286, 263}, {100, 29}});
    auto office = tree.add(root, kHeading, "", {{367, 217}, {793, 44}});
    tree.nodes.at(office).text = "Harbour report";
    tree.nodes.at(office).set(F::text);
    auto chromium = tree.add(root, kHeading, "Tracking", {{22, 361}, {1026, 22}});
    tree.add(chromium, kStatic, "Tracking", {{22, 361}, {90, 22}});
    // Firefox's heading with an emphasis: the emphasis alone is a child.
    auto emphasised = tree.add(root, kHeading, "Storm warning issued", {{168, 235}, {1264, 29}});
    tree.add(emphasised, kStatic, "warning", {{259, 235}, {109, 29}});
    // Chromium's: its runs spell the whole text out.
    auto spelled = tree.add(root, kHeading, "Storm warning issued", {{22, 245}, {1026, 29}});
    tree.add(spelled, kStatic, "Storm ", {{22, 245}, {91, 29}});
    tree.add(spelled, kStatic, "warning", {{112, 245}, {111, 29}});
    tree.add(spelled, kStatic, " issued", {{222, 245}, {96, 29}});
    auto blank = tree.add(root, kHeading, "", {{22, 400}, {1026, 22}});
    tree.nodes.at(blank).text = "\xEF\xBF\xBC ";
    tree.nodes.at(blank).set(F::text);
    const auto before = tree.nodes.size();

    settleShownTexts(tree.nodes);

    EXPECT_EQ(tree.nodes.size(), before + 4) << "Chromium's headings and the blank one get no text of their own";
    auto ownText = [&](const AtspiRef& heading) -> const AtspiNode& {
        const auto& children = tree[heading].children;
        EXPECT_FALSE(children.empty());
        return tree[children.front()];
    };
    struct Case {
        AtspiRef heading;
        std::string text;
    };
    for (const auto& [heading, text] : {Case{firefox, "Order a parcel"}, {withLink, "Delivery options"},
                                        {office, "Harbour report"}, {emphasised, "Storm warning issued"}}) {
        const auto& leaf = ownText(heading);
        Value value;
        EXPECT_EQ(nodeAttribute(leaf, "AXRole", value), kAXErrorSuccess);
        EXPECT_EQ(value.text(), "AXStaticText");
        EXPECT_EQ(nodeAttribute(leaf, "AXValue", value), kAXErrorSuccess);
        EXPECT_EQ(value.text(), text);
        EXPECT_EQ(nodeAttribute(leaf, "AXFrame", value), kAXErrorSuccess);
        EXPECT_EQ(*value.asRect(), tree[heading].extents);
        EXPECT_EQ(leaf.parent, heading);
        EXPECT_TRUE(tree.listedAsShowing(leaf.ref));
        EXPECT_EQ(tree[heading].childCount, static_cast<int>(tree[heading].children.size()));
        for (const char* attribute : {"AXRole", "AXRoleDescription", "AXTitle", "AXValue", "AXHelp", "AXPlaceholderValue",
                                      "AXFrame", "AXParent", "AXVisibleChildren", "AXIdentifier", "AXEnabled", "AXURL"})
            EXPECT_EQ(missingFields(leaf, attribute), 0u) << attribute << ": nothing is asked of the application";
        EXPECT_NE(leaf.ref.path, heading.path);
    }
    EXPECT_EQ(tree[withLink].children.back(), link);
}

// A heading's or paragraph's frame spans the page; where its own text is drawn is asked only of the
// blocks that hold it (Firefox, LibreOffice), not of those whose children spell it out (Chromium).
TEST(AtspiShownTextsTest, WhereABlocksTextIsDrawnIsAskedOnlyOfBlocksThatHoldIt) {
    Tree tree;
    auto root = tree.add({}, atspiRole::frame, "Harbour news", {{0, 0}, {1440, 960}});
    auto withText = [&](const AtspiRef& ref, const char* text) {
        tree.nodes.at(ref).text = text;
        tree.nodes.at(ref).set(F::text);
    };
    auto firefoxHeading = tree.add(root, kHeading, "Parcel shop", {{168, 163}, {1264, 39}});
    auto chromiumHeading = tree.add(root, kHeading, "Parcel shop", {{22, 174}, {1026, 39}});
    tree.add(chromiumHeading, kStatic, "Parcel shop", {{22, 174}, {210, 39}});
    auto firefoxParagraph = tree.add(root, kParagraph, "", {{168, 391}, {1264, 19}});
    withText(firefoxParagraph, "Boats stay until Friday.");
    tree.add(firefoxParagraph, kStatic, "", {{257, 391}, {54, 19}});
    auto chromiumParagraph = tree.add(root, kParagraph, "", {{22, 430}, {1026, 20}});
    withText(chromiumParagraph, "A short paragraph.");
    tree.add(chromiumParagraph, kStatic, "A short paragraph.", {{22, 430}, {151, 20}});
    auto formLine = tree.add(root, kParagraph, "", {{168, 224}, {1264, 23}});
    withText(formLine, "");
    auto office = tree.add(root, kParagraph, "", {{367, 300}, {793, 20}});
    tree.nodes.at(office).interfaces = atspiInterface::text;
    tree.nodes.at(office).set(F::interfaces);
    auto quote = tree.add(root, kBlockQuote, "", {{440, 478}, {720, 19}});
    withText(quote, "Calm seas never made a skilled sailor.");
    auto hidden = tree.add(root, kParagraph, "", {{168, 500}, {1264, 19}});
    withText(hidden, "Folded away.");
    tree.nodes.at(hidden).states = 0;

    const auto frame = fieldBit(F::textExtents);
    const auto textAndFrame = frame | fieldBit(F::text);
    struct Case {
        AtspiRef block;
        AtspiFields fields;
        const char* what;
    };
    for (const auto& [block, fields, what] :
         {Case{firefoxHeading, textAndFrame, "a named heading's text gives the length of the range"},
          {chromiumHeading, 0, "its static text is tight already"},
          {firefoxParagraph, frame, "the text was read in the walk"},
          {chromiumParagraph, 0, "a group of runs"},
          {formLine, 0, "no text of its own"},
          {office, textAndFrame, "a nameless paragraph whose text is still to read"},
          {quote, frame, "a block quote's text, read in the walk"},
          {hidden, 0, "not showing"}})
        EXPECT_EQ(missingTextFrameFields(tree[block], tree.nodes), fields) << what;
    tree.nodes.at(firefoxParagraph).set(F::textExtents);
    EXPECT_EQ(missingTextFrameFields(tree[firefoxParagraph], tree.nodes), 0u) << "read once";
}

// The Target of a block's own text sits on the text; a frame the toolkit could not tell (Firefox
// answers an empty one before it has laid the page out) or that lies outside the block leaves the
// block's frame.
TEST(AtspiShownTextsTest, ABlocksOwnTextSitsWhereItIsDrawn) {
    Tree tree;
    auto root = tree.add({}, atspiRole::frame, "Harbour news", {{0, 0}, {1440, 960}});
    struct Case {
        std::uint32_t role;
        CGRect textFrame;
        bool onText;
    };
    const CGRect tight{{168, 391}, {247, 19}};
    const std::vector<Case> cases{{kParagraph, tight, true},   {kHeading, tight, true},
                                  {kParagraph, {{0, 0}, {0, 0}}, false}, {kHeading, {{0, 0}, {0, 0}}, false},
                                  {kParagraph, {{900, 1200}, {50, 19}}, false}};
    std::vector<AtspiRef> blocks;
    for (const auto& test : cases) {
        auto block = tree.add(root, test.role, "", {{168, 391}, {1264, 19}});
        auto& node = tree.nodes.at(block);
        node.text = "Boats stay until Friday.";
        node.textExtents = test.textFrame;
        for (auto field : {F::text, F::textExtents}) node.set(field);
        blocks.push_back(block);
    }

    settleShownTexts(tree.nodes);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& block = tree[blocks[i]];
        const auto& target = cases[i].role == kHeading ? tree[block.children.front()] : block;
        const CGRect blockFrame{{168, 391}, {1264, 19}};
        EXPECT_EQ(target.extents, cases[i].onText ? cases[i].textFrame : blockFrame) << i;
    }
}

// LibreOffice Writer's last paragraph on the screen, cut by the window's bottom edge: its frame is the
// page-wide strip still shown, its text's frame the whole line. The Target is the text's shown part.
TEST(AtspiShownTextsTest, APartlyShownParagraphSitsOnTheShownPartOfItsText) {
    Tree tree;
    auto root = tree.add({}, atspiRole::frame, "long.fodt - LibreOffice Writer", {{0, 0}, {1600, 1000}});
    auto paragraph = tree.add(root, kParagraph, "", {{367, 945}, {793, 8}});
    auto& node = tree.nodes.at(paragraph);
    node.text = "Paragraph number 40 of the harbour report, with a few words.";
    node.textExtents = {{442, 945}, {511, 19}};
    for (auto field : {F::text, F::textExtents}) node.set(field);

    settleShownTexts(tree.nodes);

    EXPECT_EQ(tree[paragraph].extents, (CGRect{{442, 945}, {511, 8}}));
}

// A nameless heading's text is read behind the text interface, once the heading is known to offer it.
TEST(AtspiShownTextsTest, ANamelessHeadingsTextIsAskedThroughItsTextInterface) {
    AtspiNode heading;
    heading.role = kHeading;
    heading.set(F::role);
    heading.set(F::name);
    EXPECT_EQ(missingBlockTextFields(heading), fieldBit(F::interfaces));
    heading.interfaces = atspiInterface::text;
    heading.set(F::interfaces);
    EXPECT_EQ(missingBlockTextFields(heading), fieldBit(F::text));
    heading.set(F::text);
    EXPECT_EQ(missingBlockTextFields(heading), 0u);
    heading.name = "Order a parcel";
    heading.forget(F::text);
    EXPECT_EQ(missingBlockTextFields(heading), 0u) << "a named heading's text is its name";
    AtspiNode paragraph = heading;
    paragraph.role = kParagraph;
    paragraph.name.clear();
    EXPECT_EQ(missingBlockTextFields(paragraph), 0u);
    // Firefox's block quote holds its text itself; Chromium's has it in a static text child.
    AtspiNode quote = paragraph;
    quote.role = kBlockQuote;
    quote.forget(F::interfaces);
    EXPECT_EQ(missingBlockTextFields(quote), fieldBit(F::interfaces));
    quote.childCount = 1;
    EXPECT_EQ(missingBlockTextFields(quote), 0u);
}

// Firefox keeps a block quote's text, and a list item's text beside its link, in the block; the
// walk passes through both, so they get a static text child of their own like headings. A list's
// marker ("•") is not text of the item's own: an item that holds only a link (a menu) gets none.
TEST(AtspiShownTextsTest, BlockQuotesAndListItemsKeepTheTextTheyHoldThemselves) {
    Tree tree;
    auto root = tree.add({}, atspiRole::frame, "Harbour news", {{0, 0}, {1440, 960}});
    auto quote = tree.add(root, kBlockQuote, "", {{440, 478}, {720, 19}});
    tree.nodes.at(quote).text = "Calm seas never made a skilled sailor.";
    tree.nodes.at(quote).set(F::text);
    auto item = tree.add(root, atspiRole::listItem, "\xE2\x80\xA2 Wednesday: boat race", {{440, 370}, {760, 19}});
    tree.add(item, atspiRole::link, "boat race", {{542, 370}, {77, 19}});
    auto menu = tree.add(root, atspiRole::listItem, "\xE2\x80\xA2 Home", {{440, 100}, {760, 19}});
    tree.add(menu, atspiRole::link, "Home", {{442, 100}, {48, 19}});
    auto numbered = tree.add(root, atspiRole::listItem, "2. Timetable", {{440, 120}, {760, 19}});
    tree.add(numbered, atspiRole::link, "Timetable", {{460, 120}, {80, 19}});
    // Chromium: the marker and the text are static runs.
    auto chromium = tree.add(root, atspiRole::listItem, "", {{175, 378}, {760, 20}});
    tree.add(chromium, kStatic, "\xE2\x80\xA2 ", {{157, 378}, {7, 20}});
    tree.add(chromium, kStatic, "Wednesday: ", {{175, 378}, {103, 20}});
    tree.add(chromium, atspiRole::link, "boat race", {{277, 378}, {77, 20}});
    // A heading that is only a link.
    auto linkHeading = tree.add(root, kHeading, "News", {{400, 600}, {800, 29}});
    tree.add(linkHeading, atspiRole::link, "News", {{400, 600}, {60, 29}});
    const auto before = tree.nodes.size();

    settleShownTexts(tree.nodes);

    EXPECT_EQ(tree.nodes.size(), before + 2);
    for (const auto& [block, text] : {std::pair{quote, "Calm seas never made a skilled sailor."},
                                      {item, "\xE2\x80\xA2 Wednesday: boat race"}}) {
        const auto& leaf = tree[tree[block].children.front()];
        Value value;
        EXPECT_EQ(nodeAttribute(leaf, "AXValue", value), kAXErrorSuccess);
        EXPECT_EQ(value.text(), text);
        EXPECT_EQ(leaf.parent, block);
    }
}

TEST(AtspiShownTextsTest, ObjectMarkersAndClassNames) {
    // What a user reads where a link or an emphasis was taken out: one blank between the words.
    struct Case {
        const char* read;
        const char* shown;
    };
    for (const auto& [read, shown] : {Case{"Read the \xEF\xBF\xBC first.", "Read the first."},
                                      {"Boats stay \xEF\xBF\xBC until \xEF\xBF\xBC \xEF\xBF\xBC Friday.", "Boats stay until Friday."},
                                      {"Read \xEF\xBF\xBC\xEF\xBF\xBC first.", "Read first."},
                                      {"Total:\xEF\xBF\xBC, net", "Total:, net"},
                                      {"\xEF\xBF\xBC Friday \xEF\xBF\xBC", " Friday "},
                                      {"\xEF\xBF\xBC\xEF\xBF\xBC", ""}})
        EXPECT_EQ(withoutObjectMarkers(read), shown) << read;
    for (const char* name : {"GtkEntry", "GtkComboBoxText", "GtkImage"}) EXPECT_TRUE(isWidgetClassName(name)) << name;
    for (const char* name : {"Gtk", "Gtkentry", "Gtk Entry", "Entry", "GtkEntry field", ""})
        EXPECT_FALSE(isWidgetClassName(name)) << name;
}

}  // namespace
}  // namespace swisky
