#include <gtest/gtest.h>

#include <climits>

#include "platform/linux/atspi/AtspiElement.h"
#include "platform/linux/atspi/AtspiNodeAttributes.h"
#include "platform/linux/atspi/AtspiRoles.h"

namespace swisky {
namespace {

using F = AtspiField;

// A node with every field read, as a snapshot holds it.
AtspiNode fullNode(std::uint32_t role, std::uint64_t states = atspiState::bit(atspiState::showing)) {
    AtspiNode node;
    node.ref = {":1.5", "/org/a11y/atspi/accessible/7"};
    node.parent = {":1.5", "/org/a11y/atspi/accessible/3"};
    node.role = role;
    node.states = states;
    node.localizedRole = "role name";
    for (int field = 0; field < static_cast<int>(F::count); ++field) node.set(static_cast<AtspiField>(field));
    return node;
}

struct RoleCase {
    const char* name;
    AtspiRoleContext context;
    const char* axRole;
};

void PrintTo(const RoleCase& c, std::ostream* os) { *os << c.name; }

class AtspiRoleTest : public ::testing::TestWithParam<RoleCase> {};

TEST_P(AtspiRoleTest, MapsToTheAXRole) { EXPECT_EQ(axRoleOf(GetParam().context), GetParam().axRole); }

constexpr auto kSingleLine = std::uint64_t{1} << atspiState::singleLine;
constexpr auto kMultiLine = std::uint64_t{1} << atspiState::multiLine;

INSTANTIATE_TEST_SUITE_P(
    Roles, AtspiRoleTest,
    ::testing::Values(RoleCase{"PushButton", {43}, "AXButton"},
                      RoleCase{"ButtonWithLinkTarget", {43, 0, false, 0, 0, true}, "AXLink"},
                      RoleCase{"ToggleButton", {62}, "AXCheckBox"},
                      RoleCase{"SingleLineText", {61, kSingleLine}, "AXTextField"},
                      RoleCase{"MultiLineText", {61, kMultiLine}, "AXTextArea"},
                      RoleCase{"PasswordText", {40}, "AXTextField"},
                      RoleCase{"MenuInMenuBar", {33, 0, false, 34}, "AXMenuBarItem"},
                      RoleCase{"MenuInMenu", {33, 0, false, 41}, "AXMenuItem"},
                      RoleCase{"MenuItemInMenuBar", {35, 0, false, 34}, "AXMenuBarItem"},
                      RoleCase{"MenuItemInPopupMenu", {35, 0, false, 41}, "AXMenuItem"},
                      RoleCase{"PushButtonMenu", {129}, "AXMenuButton"},
                      RoleCase{"ListItemWithControls", {32, 0, false, 31, 2}, "AXRow"},
                      RoleCase{"BareListItem", {32, 0, false, 31, 0}, "AXStaticText"},
                      RoleCase{"TreeTable", {66}, "AXOutline"},
                      RoleCase{"PageTab", {37}, "AXRadioButton"},
                      RoleCase{"Filler", {20}, "AXGroup"},
                      RoleCase{"TopLevelOfAnyRole", {19, 0, true, 75}, "AXWindow"},
                      RoleCase{"UnknownNumber", {4000}, "AXUnknown"}));

TEST(AtspiNodeAttributesTest, ValueComesFromTheInterfaceOfTheRole) {
    auto entry = fullNode(atspiRole::text, kSingleLine);
    entry.text = "typed";
    entry.name = "";
    auto slider = fullNode(atspiRole::slider);
    slider.number = 40;
    auto check = fullNode(atspiRole::checkBox, atspiState::bit(atspiState::checked));
    auto toggle = fullNode(atspiRole::toggleButton, atspiState::bit(atspiState::pressed));
    auto label = fullNode(atspiRole::label);
    label.name = "Name:";

    Value value;
    ASSERT_EQ(nodeAttribute(entry, "AXValue", value), kAXErrorSuccess);
    EXPECT_EQ(value, Value("typed"));
    ASSERT_EQ(nodeAttribute(slider, "AXValue", value), kAXErrorSuccess);
    EXPECT_EQ(value.asInteger(), 40);
    ASSERT_EQ(nodeAttribute(check, "AXValue", value), kAXErrorSuccess);
    EXPECT_EQ(value.asInteger(), 1);
    ASSERT_EQ(nodeAttribute(toggle, "AXValue", value), kAXErrorSuccess);
    EXPECT_EQ(value.asInteger(), 1);
    // A static text carries its text as its value and has no title.
    ASSERT_EQ(nodeAttribute(label, "AXValue", value), kAXErrorSuccess);
    EXPECT_EQ(value, Value("Name:"));
    EXPECT_EQ(nodeAttribute(label, "AXTitle", value), kAXErrorAttributeUnsupported);
    EXPECT_EQ(nodeAttribute(fullNode(atspiRole::pushButton), "AXValue", value), kAXErrorAttributeUnsupported);
}

// LibreOffice Writer's paragraphs and status-bar fields have no name; their text is behind the text
// interface. Objects without the interface are never asked for a text.
TEST(AtspiNodeAttributesTest, ANamelessStaticTextTakesItsValueFromTheTextInterface) {
    AtspiNode paragraph;
    paragraph.ref = {":1.2", "/org/a11y/atspi/accessible/120"};
    paragraph.role = 73;  // paragraph
    paragraph.states = atspiState::bit(atspiState::showing);
    for (auto field : {F::role, F::states, F::childCount, F::name}) paragraph.set(field);
    EXPECT_EQ(missingFields(paragraph, "AXValue"), fieldBit(F::interfaces));
    paragraph.interfaces = atspiInterface::text;
    paragraph.set(F::interfaces);
    EXPECT_EQ(missingFields(paragraph, "AXValue"), fieldBit(F::text));
    paragraph.text = "The second paragraph says hello.";
    paragraph.set(F::text);
    Value value;
    ASSERT_EQ(nodeAttribute(paragraph, "AXValue", value), kAXErrorSuccess);
    EXPECT_EQ(value, Value("The second paragraph says hello."));

    auto label = paragraph;
    label.interfaces = 0;
    label.forget(F::text);
    EXPECT_EQ(missingFields(label, "AXValue"), 0u);
    auto named = paragraph;
    named.name = "Name:";
    named.forget(F::interfaces);
    EXPECT_EQ(missingFields(named, "AXValue"), 0u);
    ASSERT_EQ(nodeAttribute(named, "AXValue", value), kAXErrorSuccess);
    EXPECT_EQ(value, Value("Name:"));
}

// GTK and the browsers put an entry's placeholder in its object attributes; Qt in its description.
TEST(AtspiNodeAttributesTest, PlaceholderComesFromTheAttributesOrFromQtsDescription) {
    auto gtkEntry = fullNode(atspiRole::text, kSingleLine);
    gtkEntry.description = "tooltip";
    gtkEntry.placeholder = "Jane Doe";
    auto qtEntry = gtkEntry;
    qtEntry.descriptionIsPlaceholder = true;
    qtEntry.description = "Search";
    auto qtButton = fullNode(atspiRole::pushButton);
    qtButton.descriptionIsPlaceholder = true;
    qtButton.description = "Saves the file";

    Value value;
    ASSERT_EQ(nodeAttribute(gtkEntry, "AXHelp", value), kAXErrorSuccess);
    EXPECT_EQ(value, Value("tooltip"));
    ASSERT_EQ(nodeAttribute(gtkEntry, "AXPlaceholderValue", value), kAXErrorSuccess);
    EXPECT_EQ(value, Value("Jane Doe"));
    auto gtkButton = fullNode(atspiRole::pushButton);
    gtkButton.placeholder = "not an entry";
    EXPECT_EQ(nodeAttribute(gtkButton, "AXPlaceholderValue", value), kAXErrorAttributeUnsupported);
    ASSERT_EQ(nodeAttribute(qtEntry, "AXPlaceholderValue", value), kAXErrorSuccess);
    EXPECT_EQ(value, Value("Search"));
    EXPECT_EQ(nodeAttribute(qtEntry, "AXHelp", value), kAXErrorNoValue);
    ASSERT_EQ(nodeAttribute(qtButton, "AXHelp", value), kAXErrorSuccess);
    EXPECT_EQ(value, Value("Saves the file"));
}

// A select shows its chosen option in the box: that is its value (the option is read from the list's
// selection), and one without a list, or with nothing chosen, has none.
TEST(AtspiNodeAttributesTest, AComboBoxShowsItsChosenItemAsItsValue) {
    auto select = fullNode(atspiRole::comboBox);
    select.childCount = 1;
    select.chosenText = "Small";
    Value value;
    ASSERT_EQ(nodeAttribute(select, "AXValue", value), kAXErrorSuccess);
    EXPECT_EQ(value, Value("Small"));
    select.chosenText.clear();
    EXPECT_EQ(nodeAttribute(select, "AXValue", value), kAXErrorNoValue);
    auto bare = fullNode(atspiRole::comboBox);
    EXPECT_EQ(nodeAttribute(bare, "AXValue", value), kAXErrorAttributeUnsupported);

    AtspiNode unread;
    unread.ref = {":1.5", "/x"};
    unread.role = atspiRole::comboBox;
    unread.childCount = 1;
    for (auto field : {F::role, F::childCount, F::states}) unread.set(field);
    EXPECT_EQ(missingFields(unread, "AXValue"), fieldBits({F::children, F::chosenItem, F::chosenText}));
}

// Browsers give every push button the hyperlink interface, whose target is empty (Chromium's Back and
// Reload, a page's <button>); GTK's link buttons are push buttons whose hyperlink has a target.
TEST(AtspiNodeAttributesTest, APushButtonIsALinkOnlyWhenItsHyperlinkHasATarget) {
    auto browserButton = fullNode(atspiRole::pushButton);
    browserButton.uri = "";
    auto linkButton = fullNode(atspiRole::pushButton);
    linkButton.uri = "https://swisky.invalid/";
    auto pageLink = fullNode(atspiRole::link);
    pageLink.uri = "file:///tmp/page.html#l0";

    Value value;
    ASSERT_EQ(nodeAttribute(browserButton, "AXRole", value), kAXErrorSuccess);
    EXPECT_EQ(value, Value("AXButton"));
    EXPECT_EQ(nodeAttribute(browserButton, "AXURL", value), kAXErrorAttributeUnsupported);
    ASSERT_EQ(nodeAttribute(linkButton, "AXRole", value), kAXErrorSuccess);
    EXPECT_EQ(value, Value("AXLink"));
    ASSERT_EQ(nodeAttribute(linkButton, "AXURL", value), kAXErrorSuccess);
    EXPECT_EQ(value, Value(URL{"https://swisky.invalid/"}));
    ASSERT_EQ(nodeAttribute(pageLink, "AXRole", value), kAXErrorSuccess);
    EXPECT_EQ(value, Value("AXLink"));

    // The role of a push button waits for its target; that of a page's link does not.
    AtspiNode unread;
    unread.role = atspiRole::pushButton;
    unread.set(F::role);
    EXPECT_TRUE(missingFields(unread, "AXRole") & fieldBit(F::uri));
    unread.role = atspiRole::link;
    EXPECT_FALSE(missingFields(unread, "AXRole") & fieldBit(F::uri));
}

TEST(AtspiNodeAttributesTest, FramesOfUnmappedObjectsCannotBeRead) {
    auto mapped = fullNode(atspiRole::pushButton);
    mapped.extents = CGRectMake(10, 20, 30, 40);
    auto unmapped = fullNode(atspiRole::pushButton);
    unmapped.extents = CGRectMake(INT_MIN, INT_MIN, 0, 0);

    Value value;
    ASSERT_EQ(nodeAttribute(mapped, "AXPosition", value), kAXErrorSuccess);
    EXPECT_EQ(value.asPoint(), (CGPoint{10, 20}));
    ASSERT_EQ(nodeAttribute(mapped, "AXSize", value), kAXErrorSuccess);
    EXPECT_EQ(value.asSize(), (CGSize{30, 40}));
    EXPECT_EQ(nodeAttribute(unmapped, "AXPosition", value), kAXErrorCannotComplete);
    EXPECT_EQ(nodeAttribute(unmapped, "AXSize", value), kAXErrorCannotComplete);
}

TEST(AtspiNodeAttributesTest, ATabWithoutAFrameOfItsOwnIsTheGroupOfItsPage) {
    auto drawn = fullNode(atspiRole::pageTab);
    auto hidden = drawn;
    hidden.framedByMembers = true;  // a notebook whose tabs are hidden (LibreOffice's dialogs)
    auto box = fullNode(atspiRole::panel);
    box.framedByMembers = true;
    EXPECT_EQ(nodeRole(drawn), "AXRadioButton");
    EXPECT_EQ(nodeRole(hidden), "AXGroup");
    EXPECT_EQ(nodeRole(box), "AXGroup");
    auto button = fullNode(atspiRole::pushButton);
    button.framedByMembers = true;
    EXPECT_EQ(nodeRole(button), "AXButton") << "only a tab stands for its page";
}

TEST(AtspiNodeAttributesTest, VisibleChildrenAndRowsAreTheShowingChildren) {
    auto table = fullNode(atspiRole::table);
    table.children = {{":1.5", "/a"}, {":1.5", "/b"}, {":1.5", "/c"}};
    table.childStates = {atspiState::bit(atspiState::showing), atspiState::bit(atspiState::visible),
                         atspiState::bit(atspiState::showing)};
    auto group = table;
    group.role = 20;

    Value value;
    ASSERT_EQ(nodeAttribute(table, "AXVisibleRows", value), kAXErrorSuccess);
    ASSERT_EQ(value.asList()->size(), 2u);
    EXPECT_TRUE(AXUIElementEqual(value.asList()->at(1).asElement(), AtspiElement::make({":1.5", "/c"})));
    ASSERT_EQ(nodeAttribute(table, "AXRows", value), kAXErrorSuccess);
    EXPECT_EQ(value.asList()->size(), 3u);
    ASSERT_EQ(nodeAttribute(group, "AXVisibleChildren", value), kAXErrorSuccess);
    EXPECT_EQ(value.asList()->size(), 2u);
    EXPECT_EQ(nodeAttribute(group, "AXVisibleRows", value), kAXErrorAttributeUnsupported);
}

TEST(AtspiNodeAttributesTest, MissingFieldsGrowOnceTheRoleIsKnown) {
    AtspiNode node;
    node.ref = {":1.5", "/x"};
    EXPECT_FALSE(missingFields(node, "AXValue") & fieldBit(F::text));
    node.role = atspiRole::text;
    node.set(F::role);
    node.set(F::childCount);
    EXPECT_TRUE(missingFields(node, "AXValue") & fieldBit(F::text));
    EXPECT_EQ(missingFields(node, "AXSubrole"), 0u);
    // An entry's placeholder is asked of its attributes once its toolkit is known.
    EXPECT_FALSE(missingFields(node, "AXPlaceholderValue") & fieldBit(F::placeholder));
    node.set(F::toolkit);
    EXPECT_TRUE(missingFields(node, "AXPlaceholderValue") & fieldBit(F::placeholder));
    node.descriptionIsPlaceholder = true;
    EXPECT_EQ(missingFields(node, "AXPlaceholderValue") & fieldBits({F::placeholder, F::description}),
              fieldBit(F::description));

    // A field that failed is settled: its error is the answer.
    node.fail(F::text, kAXErrorInvalidUIElement);
    node.set(F::states);
    EXPECT_EQ(missingFields(node, "AXValue"), 0u);
    Value value;
    EXPECT_EQ(nodeAttribute(node, "AXValue", value), kAXErrorInvalidUIElement);
}

TEST(AtspiNodeAttributesTest, ParentOfAWindowIsItsApplicationAndTheApplicationHasNone) {
    auto window = fullNode(atspiRole::frame);
    window.parent = {":1.5", AtspiRef::kRootPath};
    auto application = fullNode(atspiRole::application);
    application.ref = {":1.5", AtspiRef::kRootPath};
    application.parent = {"org.a11y.atspi.Registry", AtspiRef::kRootPath};

    Value value;
    ASSERT_EQ(nodeAttribute(window, "AXRole", value), kAXErrorSuccess);
    EXPECT_EQ(value, Value("AXWindow"));
    ASSERT_EQ(nodeAttribute(window, "AXParent", value), kAXErrorSuccess);
    EXPECT_TRUE(AXUIElementEqual(value.asElement(), AtspiElement::make(application.ref)));
    EXPECT_EQ(nodeAttribute(application, "AXParent", value), kAXErrorNoValue);
}

TEST(AtspiElementTest, EqualityGoesByBusAndPath) {
    auto a = AtspiElement::make({":1.5", "/a"});
    EXPECT_TRUE(AXUIElementEqual(a, AtspiElement::make({":1.5", "/a"})));
    EXPECT_EQ(a->hash(), AtspiElement::make({":1.5", "/a"})->hash());
    EXPECT_FALSE(AXUIElementEqual(a, AtspiElement::make({":1.6", "/a"})));
    EXPECT_FALSE(AXUIElementEqual(a, AtspiElement::make({":1.5", "/b"})));
    EXPECT_TRUE(AXUIElementEqual(AtspiElement::unregisteredApplication(42), AtspiElement::unregisteredApplication(42)));
    EXPECT_FALSE(AXUIElementEqual(AtspiElement::unregisteredApplication(42), AtspiElement::systemWide()));
}

}  // namespace
}  // namespace swisky
