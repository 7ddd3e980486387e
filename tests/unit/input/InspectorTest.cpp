#include <gtest/gtest.h>

#include "input/InspectorInfoText.h"
#include "input/InspectorPopover.h"
#include "input/TheInspectorView.h"
#include "support/SimTest.h"

namespace swisky {
namespace {

struct Texts {
    std::optional<std::string> label, title, help, value, valueDescription, placeholder, subrole;
    std::string roleDescription;
};

AccessibilityElement element(const Texts& t) {
    return {AccessibilityElementRole::button, t.roleDescription, t.subrole, t.label, t.title, t.help, {10, 20}, {30, 40},
            t.value, t.valueDescription, t.placeholder, std::nullopt, std::nullopt};
}

TEST(InspectorInfoText, ListsThePresentTextsInOrderWithoutRepeatingHelp) {
    struct Case {
        const char* name;
        Texts texts;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"all eight",
         {"label", "title", "help", "value", "value description", "placeholder", "subrole", "button"},
         "\u2022 label\n\u2022 title\n\u2022 help\n\u2022 value description\n\u2022 placeholder\n\u2022 button\n"
         "\u2022 subrole\n\u2022 value\n"},
        {"help equal to the label", {"Save", std::nullopt, "Save"}, "\u2022 Save\n"},
        {"help equal to the title", {std::nullopt, "Save", "Save"}, "\u2022 Save\n"},
        {"help differing from both", {"Save", "Store", "Writes the file"},
         "\u2022 Save\n\u2022 Store\n\u2022 Writes the file\n"},
        {"empty texts are left out", {"", "", "", "", "", "", ""}, ""},
        {"nothing at all", {}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(inspectorInfoText(element(c.texts)), c.expected) << c.name;
}

TEST(InspectorInfoText, LongValuesAreCutAt128CharactersAsTheUserSeesThem) {
    const std::string a128(128, 'a');
    EXPECT_EQ(firstCharactersWithEllipsis(a128, 128), a128);
    EXPECT_EQ(firstCharactersWithEllipsis(std::string(200, 'a'), 128), a128 + "...");
    EXPECT_EQ(inspectorInfoText(element({.value = std::string(200, 'a')})), "\u2022 " + a128 + "...\n");

    // A flag is one character of two code points; an accented letter may be two code points too.
    std::string flag = "\U0001F1E8\U0001F1ED", accented = "e\u0301";
    std::string flags, twice;
    for (int i = 0; i < 128; ++i) flags += flag;
    EXPECT_EQ(firstCharactersWithEllipsis(flags, 128), flags);
    EXPECT_EQ(firstCharactersWithEllipsis(flags + accented, 128), flags + "...");
    EXPECT_EQ(firstCharactersWithEllipsis(accented + accented, 1), accented + "...");

    // A value of megabytes is not read whole.
    std::string huge(8 << 20, 'x');
    EXPECT_EQ(firstCharactersWithEllipsis(huge, 128), std::string(128, 'x') + "...");
}

TEST(TheInspectorView, ShowsTheHeaderAndTheTextsAsPlainText) {
    TheInspectorView view(element({.label = "<b>bold</b>", .roleDescription = "button"}));
    EXPECT_EQ(view.headerText().toStdString(), "The Inspector \U0001F575\uFE0F\u2642\uFE0F\uFE0F caught");
    EXPECT_EQ(view.infoText().toStdString(), "\u2022 <b>bold</b>\n\u2022 button\n");
}

TEST(InspectorPopoverPlacement, BelowTheElementCentredAboveWhenNoRoomAndInsideTheScreen) {
    const std::vector<CGRect> screens{CGRectMake(0, 0, 1000, 800)};
    const CGSize size{200, 100};
    // Bottom-left coordinates: the element's lower edge is at y = 500.
    EXPECT_EQ(InspectorPopover::placement(size, CGRectMake(400, 500, 100, 20), screens),
              CGRectMake(350, 500 - InspectorPopover::kGap - 100, 200, 100));
    // Near the bottom of the screen it goes above.
    EXPECT_EQ(InspectorPopover::placement(size, CGRectMake(400, 50, 100, 20), screens),
              CGRectMake(350, 70 + InspectorPopover::kGap, 200, 100));
    // At the left and right edges it stays on the screen.
    EXPECT_EQ(InspectorPopover::placement(size, CGRectMake(0, 500, 20, 20), screens).origin.x, 0);
    EXPECT_EQ(InspectorPopover::placement(size, CGRectMake(990, 500, 10, 20), screens).origin.x, 800);
}

class InspectorPopoverTest : public SimTest {};

TEST_F(InspectorPopoverTest, ShowsItsViewOnAFloatingPanelAndCloses) {
    sim->addScreen(CGRectMake(0, 0, 1000, 800));
    InspectorPopover popover;
    auto* view = new TheInspectorView(element({.label = "Save"}));
    popover.show(view, CGRectMake(400, 500, 100, 20));
    EXPECT_TRUE(popover.isShown());
    EXPECT_EQ(popover.view(), view);
    EXPECT_EQ(popover.panel().level(), Panel::kScreenSaverLevel);
    EXPECT_TRUE(popover.panel().ignoresMouseEvents());
    EXPECT_LT(popover.panel().frame().maxY(), 500);
    popover.close();
    EXPECT_FALSE(popover.isShown());
}

}  // namespace
}  // namespace swisky
