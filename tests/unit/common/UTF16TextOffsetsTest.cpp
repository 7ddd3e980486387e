#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <QString>

#include "common/UTF16TextOffsets.h"
#include "support/CaseNames.h"

namespace swisky {
namespace {

using Maybe = std::optional<std::string>;
const std::string grinning = "\U0001F600";             // two UTF-16 units
const std::string eAcute = "e\u0301";                   // two scalars, one character
const std::string family = "\U0001F469\u200D\U0001F467";  // woman ZWJ girl: five units, one character

struct OffsetCase {
    std::string text;
    std::int64_t offset;
    Maybe at, after, before;
};

void PrintTo(const OffsetCase& c, std::ostream* os) {
    *os << testing::quotedForCaseName(c.text) << " at " << c.offset;
}

class CharacterOffsets : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(CharacterOffsets, FindCharactersAroundTheOffset) {
    const OffsetCase& c = GetParam();
    EXPECT_EQ(characterAtUTF16Offset(c.text, c.offset), c.at);
    EXPECT_EQ(characterAfterUTF16Offset(c.text, c.offset), c.after);
    EXPECT_EQ(characterBeforeUTF16Offset(c.text, c.offset), c.before);

    auto units = [](const Maybe& m) -> std::int64_t { return m ? QString::fromStdString(*m).size() : 0; };
    EXPECT_EQ(utf16LengthOfCharacterAt(c.text, c.offset), units(c.at));
    EXPECT_EQ(utf16LengthOfCharacterAfter(c.text, c.offset), units(c.after));
    EXPECT_EQ(utf16LengthOfCharacterBefore(c.text, c.offset), units(c.before));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CharacterOffsets,
    ::testing::Values(
        //         text              offset  at            after          before
        OffsetCase{"abc",            0,      "a",          "b",           std::nullopt},
        OffsetCase{"abc",            1,      "b",          "c",           "a"},
        OffsetCase{"abc",            2,      "c",          std::nullopt,  "b"},
        OffsetCase{"abc",            3,      std::nullopt, std::nullopt,  "c"},
        OffsetCase{"abc",            4,      std::nullopt, std::nullopt,  std::nullopt},
        OffsetCase{"abc",            -1,     std::nullopt, std::nullopt,  std::nullopt},
        OffsetCase{"",               0,      std::nullopt, std::nullopt,  std::nullopt},
        OffsetCase{grinning,         0,      grinning,     std::nullopt,  std::nullopt},
        OffsetCase{grinning,         1,      grinning,     std::nullopt,  std::nullopt},  // inside the pair
        OffsetCase{grinning,         2,      std::nullopt, std::nullopt,  grinning},
        OffsetCase{"a" + grinning + "b", 1,  grinning,     "b",           "a"},
        OffsetCase{"a" + grinning + "b", 2,  grinning,     std::nullopt,  "a"},  // 2 + 2 lands past "b"
        OffsetCase{"a" + grinning + "b", 3,  "b",          std::nullopt,  grinning},
        OffsetCase{eAcute + "x",     1,      eAcute,       std::nullopt,  std::nullopt},
        OffsetCase{eAcute + "x",     2,      "x",          std::nullopt,  eAcute},
        OffsetCase{family + "!",     0,      family,       "!",           std::nullopt},
        OffsetCase{family + "!",     5,      "!",          std::nullopt,  family},
        OffsetCase{"a\r\nb",         1,      "\r\n",       "b",           "a"},
        OffsetCase{"a\r\nb",         3,      "b",          std::nullopt,  "\r\n"}));

TEST(UTF16TextOffsets, LengthsOfCharactersAroundAnEmoji) {
    EXPECT_EQ(utf16LengthOfCharacterAt(grinning, 0), 2);
    EXPECT_EQ(utf16LengthOfCharacterAfter(grinning, 0), 0);
    EXPECT_EQ(utf16LengthOfCharacterBefore(grinning, 2), 2);
    EXPECT_EQ(utf16LengthOfCharacterAt(family, 3), 5);
    EXPECT_EQ(utf16LengthOfCharacterAfter("x" + family, 0), 5);
    EXPECT_EQ(utf16LengthOfCharacterAt("abc", 9), 0);
}

struct SubstringCase {
    std::string text;
    std::int64_t start, end;
    Maybe expected;
};

void PrintTo(const SubstringCase& c, std::ostream* os) {
    *os << testing::quotedForCaseName(c.text) << " from " << c.start << " to " << c.end;
}

class SubstringBetween : public ::testing::TestWithParam<SubstringCase> {};

TEST_P(SubstringBetween, CutsByCodeUnits) {
    const SubstringCase& c = GetParam();
    EXPECT_EQ(substringBetweenUTF16Offsets(c.text, c.start, c.end), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SubstringBetween,
    ::testing::Values(
        SubstringCase{"abc", 1, 3, "bc"},
        SubstringCase{"abc", 0, 3, "abc"},
        SubstringCase{"abc", 2, 2, ""},
        SubstringCase{"abc", 3, 3, ""},
        SubstringCase{"abc", 2, 1, std::nullopt},
        SubstringCase{"abc", -1, 2, std::nullopt},
        SubstringCase{"abc", 0, 4, std::nullopt},
        SubstringCase{"abc", 4, 4, std::nullopt},
        SubstringCase{"", 0, 0, ""},
        SubstringCase{"a" + grinning + "b", 1, 3, grinning},
        SubstringCase{"a" + grinning + "b", 3, 4, "b"},
        SubstringCase{"a" + grinning + "b", 0, 2, "a\uFFFD"},  // cuts the pair: no ill-formed UTF-8
        SubstringCase{"\u00e9t\u00e9", 1, 3, "t\u00e9"}));

TEST(UTF16TextOffsets, NotEmptyMeansAtLeastOneCharacter) {
    EXPECT_FALSE(isNotEmpty(""));
    EXPECT_TRUE(isNotEmpty(" "));
    EXPECT_TRUE(isNotEmpty("\n"));
}

}  // namespace
}  // namespace swisky
