#include <gtest/gtest.h>

#include <cmath>

#include "accessibility/AccessibilityElement.h"
#include "support/ElementRecords.h"

namespace swisky {
namespace {

using testing::makeElement;
using Role = AccessibilityElementRole;

TEST(AccessibilityElementRoleTest, EveryRawValueRoundTripsAndUnknownTextsGiveNoRole) {
    for (const auto& [role, raw] : kAccessibilityElementRoles) {
        EXPECT_EQ(rawValue(role), raw);
        EXPECT_EQ(accessibilityElementRoleFromRawValue(raw), role) << raw;
    }
    EXPECT_EQ(rawValue(Role::button), "AXButton");
    EXPECT_EQ(rawValue(Role::someOtherShit), "someOtherShit");
    EXPECT_EQ(accessibilityElementRoleFromRawValue("someOtherShit"), Role::someOtherShit);
    for (auto text : {"axbutton", "AXCell", "button", "", "AXButton "})
        EXPECT_EQ(accessibilityElementRoleFromRawValue(text), std::nullopt) << text;
    EXPECT_EQ(accessibilityElementRoleOrOther("AXMenuItem"), Role::someOtherShit);
}

TEST(AccessibilityElementTest, IdentityIsRolePositionAndSizeOnly) {
    auto save = makeElement({.title = "Save", .position = {10, 20}, .size = {30, 40}});
    auto renamed = makeElement({.roleDescription = "button", .title = "Cancel", .position = {10, 20},
                                .size = {30, 40}, .identifier = "x"});
    EXPECT_EQ(save, renamed);
    EXPECT_EQ(AccessibilityElementHash{}(save), AccessibilityElementHash{}(renamed));

    EXPECT_NE(save, makeElement({.role = Role::link, .title = "Save", .position = {10, 20}, .size = {30, 40}}));
    EXPECT_NE(save, makeElement({.title = "Save", .position = {11, 20}, .size = {30, 40}}));
    EXPECT_NE(save, makeElement({.title = "Save", .position = {10, 20}, .size = {30, 41}}));

    auto set = AccessibilityElementSet::from(std::vector{save, renamed});
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].title(), "Save");  // the first one stays
}

TEST(AccessibilityElementTest, NegativeZeroIsZeroAndNaNEqualsNothing) {
    auto atZero = makeElement({.position = {0.0, 5}, .size = {0.0, 1}});
    auto atNegativeZero = makeElement({.position = {-0.0, 5}, .size = {-0.0, 1}});
    EXPECT_EQ(atZero, atNegativeZero);
    EXPECT_EQ(AccessibilityElementHash{}(atZero), AccessibilityElementHash{}(atNegativeZero));
    EXPECT_EQ(std::hash<AccessibilityElement>{}(atZero), std::hash<AccessibilityElement>{}(atNegativeZero));
    EXPECT_TRUE(AccessibilityElementSet({atZero}).contains(atNegativeZero));

    auto nan = makeElement({.position = {std::nan(""), 5}});
    EXPECT_FALSE(nan == nan);
}

TEST(AccessibilityElementTest, SearchTextsKeepEveryBlankAndLeaveOutUrlAndIdentifier) {
    auto bare = makeElement({.roleDescription = "button"});
    EXPECT_EQ(bare.textsWithRole(), "button       ");
    EXPECT_EQ(bare.texts(), "     ");

    auto full = makeElement({.roleDescription = "rd", .subrole = "sr", .label = "l", .title = "t", .help = "h",
                             .value = "v", .valueDescription = "vd", .placeholder = "p",
                             .url = URL{"https://example.org"}, .identifier = "id"});
    EXPECT_EQ(full.textsWithRole(), "rd sr l t h v vd p");
    EXPECT_EQ(full.texts(), "l t h v vd p");

    auto titledOnly = makeElement({.title = "Save"});
    EXPECT_EQ(titledOnly.textsWithRole(), "   Save    ");
    EXPECT_EQ(titledOnly.texts(), " Save    ");
}

TEST(AccessibilityElementTest, RoleDescriptionIsTheOneWritableField) {
    auto item = makeElement({.roleDescription = "status item"});
    item.setRoleDescription("Clock status item");
    EXPECT_EQ(item.roleDescription(), "Clock status item");
}

}  // namespace
}  // namespace swisky
