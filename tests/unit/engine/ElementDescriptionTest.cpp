#include <gtest/gtest.h>

#include <charconv>
#include <limits>

#include "engine/AnnouncementText.h"
#include "engine/ElementDescription.h"
#include "support/ElementRecords.h"

namespace swisky {
namespace {

using testing::makeElement;
using Role = AccessibilityElementRole;

TEST(ElementDescriptionTest, ListsEveryFieldButTheIdentifier) {
    auto element = makeElement({.role = Role::menuBarItem,
                                .roleDescription = "menu bar \"item\"",
                                .subrole = "",
                                .label = "a \"quoted\" \\ label\nline",
                                .title = "File",
                                .position = {10, 20.5},
                                .size = {100, 0.1},
                                .value = "tab\there",
                                .url = URL{"https://example.com/?q=1"},
                                .identifier = "hidden"});
    EXPECT_EQ(elementDescription(element),
              "AccessibilityElement(\n"
              "    role: .menuBarItem,\n"
              "    roleDescription: \"menu bar \"item\"\",\n"
              "    subrole: Optional(\"\"),\n"
              "    label: Optional(\"a \\\"quoted\\\" \\\\ label\\nline\"),\n"
              "    title: Optional(\"File\"),\n"
              "    help: nil,\n"
              "    position: CGPoint(x: 10.0, y: 20.5),\n"
              "    size: CGSize(width: 100.0, height: 0.1),\n"
              "    value: Optional(\"tab\\there\"),\n"
              "    valueDescription: nil,\n"
              "    placeholder: nil,\n"
              "    url: URL(string: \"https://example.com/?q=1\")\n"
              "),\n");
}

TEST(ElementDescriptionTest, AbsentUrlIsNil) {
    auto text = elementDescription(makeElement({.role = Role::someOtherShit}));
    EXPECT_NE(text.find("    role: .someOtherShit,\n"), std::string::npos);
    EXPECT_NE(text.find("    url: nil\n),\n"), std::string::npos);
}

TEST(ElementDescriptionTest, NumbersAreShortestRoundTripWithWholeNumbersEndingInPointZero) {
    struct Case {
        double number;
        const char* text;
    };
    for (auto [number, text] : {Case{10, "10.0"}, Case{0, "0.0"}, Case{-0.0, "-0.0"}, Case{-3, "-3.0"},
                                Case{0.1, "0.1"}, Case{1.0 / 3, "0.3333333333333333"}, Case{100000, "100000.0"},
                                Case{1440.5, "1440.5"}, Case{1e16, "1e+16"}, Case{1e-5, "1e-05"}}) {
        EXPECT_EQ(decimalText(number), text) << text;
    }
    for (double number : {0.1 + 0.2, 123456.789, 1e300, 5e-324}) {
        auto text = decimalText(number);
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, number) << text;
    }
}

TEST(ElementDescriptionTest, QuotedLiteralEscapesQuotesBackslashesAndControlCharacters) {
    EXPECT_EQ(quotedLiteral("plain é"), "\"plain é\"");
    EXPECT_EQ(quotedLiteral("\"\\\n\r\t"), "\"\\\"\\\\\\n\\r\\t\"");
    EXPECT_EQ(quotedLiteral(std::string("\x01", 1)), "\"\\u{1}\"");
}

TEST(ElementDescriptionTest, RoleCaseNamesFollowTheRawValuesWithoutPrefix) {
    for (const auto& [role, raw] : kAccessibilityElementRoles) {
        std::string expected(raw);
        if (expected.starts_with("AX")) {
            expected = expected.substr(2);
            expected[0] = static_cast<char>(std::tolower(expected[0]));
        }
        EXPECT_EQ(roleCaseName(role), expected);
    }
}

TEST(AnnouncementTextTest, LabelTitleAndValueAlwaysWithBothBlanks) {
    EXPECT_EQ(announcementText(makeElement({.title = "Save"})), " Save ");
    EXPECT_EQ(announcementText(makeElement({})), "  ");
    EXPECT_EQ(announcementText(makeElement({.label = "L", .title = "T", .help = "H", .value = "V"})), "L T V");
}

}  // namespace
}  // namespace swisky
