#include <gtest/gtest.h>

#include <string>

#include "common/Newlines.h"
#include "support/CaseNames.h"

namespace swisky {
namespace {

struct NewlineCase {
    std::string text;
    std::string withoutTrailing, withLeading, withTrailing;
};

void PrintTo(const NewlineCase& c, std::ostream* os) { *os << testing::quotedForCaseName(c.text); }

class Newlines : public ::testing::TestWithParam<NewlineCase> {};

TEST_P(Newlines, EditOnlyWhatIsMissingOrPresent) {
    const NewlineCase& c = GetParam();
    std::string text = c.text;
    removeTrailingNewline(text);
    EXPECT_EQ(text, c.withoutTrailing);
    text = c.text;
    ensureLeadingNewline(text);
    EXPECT_EQ(text, c.withLeading);
    text = c.text;
    ensureTrailingNewline(text);
    EXPECT_EQ(text, c.withTrailing);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Newlines,
    ::testing::Values(
        //          text        without trailing  with leading   with trailing
        NewlineCase{"",         "",               "\n",          "\n"},
        NewlineCase{"\n",       "",               "\n",          "\n"},
        NewlineCase{"ab",       "ab",             "\nab",        "ab\n"},
        NewlineCase{"ab\n",     "ab",             "\nab\n",      "ab\n"},
        NewlineCase{"\nab",     "\nab",           "\nab",        "\nab\n"},
        NewlineCase{"ab\n\n",   "ab\n",           "\nab\n\n",    "ab\n\n"},  // only one is removed
        NewlineCase{"ab\r\n",   "ab",             "\nab\r\n",    "ab\r\n"},  // the pair is one character
        NewlineCase{"\r\nab",   "\r\nab",         "\r\nab",      "\r\nab\n"},
        NewlineCase{"ab\r",     "ab\r",           "\nab\r",      "ab\r\n"}));

}  // namespace
}  // namespace swisky
