#include <gtest/gtest.h>

#include <string>

#include "common/CharacterClasses.h"
#include "support/CaseNames.h"

namespace swisky {
namespace {

struct ClassCase {
    std::string character;
    bool word, punctuation, inlineWhitespace, nonBlank;
};

void PrintTo(const ClassCase& c, std::ostream* os) { *os << testing::quotedForCaseName(c.character); }

class CharacterClasses : public ::testing::TestWithParam<ClassCase> {};

TEST_P(CharacterClasses, DecidesByFirstScalar) {
    const ClassCase& c = GetParam();
    EXPECT_EQ(isWordCharacter(c.character), c.word);
    EXPECT_EQ(isPunctuationCharacter(c.character), c.punctuation);
    EXPECT_EQ(isInlineWhitespace(c.character), c.inlineWhitespace);
    EXPECT_EQ(isNonBlankCharacter(c.character), c.nonBlank);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, CharacterClasses,
    ::testing::Values(
        //        character        word   punct  inline nonBlank
        ClassCase{"a",             true,  false, false, true},
        ClassCase{"\u00e9",        true,  false, false, true},   // é
        ClassCase{"e\u0301",       true,  false, false, true},   // e + combining acute: first scalar decides
        ClassCase{"\u4e2d",        true,  false, false, true},   // CJK ideograph
        ClassCase{"7",             true,  false, false, true},
        ClassCase{"\u00bd",        true,  false, false, true},   // ½ has a numeric type
        ClassCase{"_",             true,  false, false, true},
        ClassCase{"-",             false, true,  false, true},
        ClassCase{"\u00ab",        false, true,  false, true},   // «
        ClassCase{"+",             false, false, false, true},   // symbol
        ClassCase{"$",             false, false, false, true},
        ClassCase{"\U0001F600",    false, false, false, true},   // emoji, a symbol
        ClassCase{" ",             false, false, true,  false},
        ClassCase{"\t",            false, false, true,  false},
        ClassCase{"\u00a0",        false, false, true,  false},  // no-break space
        ClassCase{"\u3000",        false, false, true,  false},  // ideographic space
        ClassCase{"\n",            false, false, false, false},
        ClassCase{"\r",            false, false, false, false},
        ClassCase{"\r\n",          false, false, false, false},
        ClassCase{"\u0085",        false, false, false, false},
        ClassCase{"\u2028",        false, false, false, false},
        ClassCase{"\u2029",        false, false, false, false},
        ClassCase{"\u0301",        false, false, false, false},  // a lone combining mark is none of these
        ClassCase{"",              false, false, false, false},
        ClassCase{"\xff",          false, false, false, false}));  // ill-formed UTF-8

}  // namespace
}  // namespace swisky
