#include "foundation/Predicate.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/WindowList.h"
#include "support/CaseNames.h"

namespace swisky {
namespace {

ValueDict window(std::int64_t number, std::int64_t pid, std::string owner, std::int64_t layer, CGRect bounds) {
    return ValueDict{{kCGWindowNumber, number},
                     {kCGWindowOwnerPID, pid},
                     {kCGWindowOwnerName, std::move(owner)},
                     {kCGWindowLayer, layer},
                     {kCGWindowBounds, windowBoundsDictionary(bounds)}};
}

struct EvaluationCase {
    std::string format;
    bool expected;
};

void PrintTo(const EvaluationCase& c, std::ostream* os) { *os << testing::quotedForCaseName(c.format); }

class PredicateEvaluation : public ::testing::TestWithParam<EvaluationCase> {};

// A status item of the Dock at x = 120.5, with a text, a float, a nested dictionary and an integer
// (2^53 + 1) that no float holds, and the largest integer (2^63 - 1), whose nearest float is 2^63.
Value sampleWindow() {
    ValueDict dict = window(7, 1234, "Dock", 25, CGRectMake(120.5, 0, 30, 24));
    dict["ratio"] = 0.5;
    dict["title"] = "say \"hi\"";
    dict["big"] = std::int64_t{9007199254740993};
    dict["huge"] = std::numeric_limits<std::int64_t>::max();
    return Value(std::move(dict));
}

TEST_P(PredicateEvaluation, EvaluatesAgainstWindowInformation) {
    const auto& param = GetParam();
    auto predicate = NSPredicate::predicateWithFormat(param.format);
    ASSERT_TRUE(predicate.has_value()) << param.format;
    EXPECT_EQ(predicate->evaluateWithObject(sampleWindow()), param.expected) << param.format;
}

INSTANTIATE_TEST_SUITE_P(
    Predicate, PredicateEvaluation,
    ::testing::Values(
        // The formats Swisky uses.
        EvaluationCase{"kCGWindowLayer = 25", true}, EvaluationCase{"kCGWindowLayer = 24", false},
        EvaluationCase{"kCGWindowOwnerName = \"Dock\"", true}, EvaluationCase{"kCGWindowOwnerName = \"dock\"", false},
        EvaluationCase{"kCGWindowLayer == 25 && kCGWindowBounds.X >= 0", true},
        EvaluationCase{"kCGWindowLayer == 25 && kCGWindowBounds.X >= 121", false},
        EvaluationCase{"kCGWindowOwnerPID = 1234 && kCGWindowLayer != 25", false},
        EvaluationCase{"kCGWindowOwnerPID = 1234 && kCGWindowLayer != 0", true},
        // Every operator, integer against float.
        EvaluationCase{"kCGWindowBounds.X > 120", true}, EvaluationCase{"kCGWindowBounds.X < 120.5", false},
        EvaluationCase{"kCGWindowBounds.X <= 120.5", true}, EvaluationCase{"kCGWindowBounds.X == 120.5", true},
        EvaluationCase{"kCGWindowBounds.Y = 0.0", true}, EvaluationCase{"kCGWindowBounds.Y > -1", true},
        EvaluationCase{"kCGWindowBounds.Y >= -0.5", true}, EvaluationCase{"ratio < 1", true},
        EvaluationCase{"ratio != 0.5", false},
        EvaluationCase{"big = 9007199254740992.0", false}, EvaluationCase{"big > 9007199254740992.0", true},
        EvaluationCase{"big = 9007199254740993", true}, EvaluationCase{"big < 9007199254740993.5", true},
        EvaluationCase{"huge = 9223372036854775808.0", false}, EvaluationCase{"huge < 9223372036854775808.0", true},
        EvaluationCase{"huge != 9223372036854775808.0", true}, EvaluationCase{"huge > 9200000000000000000.0", true},
        EvaluationCase{"huge = 9223372036854775807", true}, EvaluationCase{"huge > -9223372036854775808.0", true},
        // Texts: exact equality, lexicographic order, both quote styles and escapes.
        EvaluationCase{"kCGWindowOwnerName = 'Dock'", true}, EvaluationCase{"kCGWindowOwnerName != 'Dock'", false},
        EvaluationCase{"kCGWindowOwnerName < \"E\"", true}, EvaluationCase{"kCGWindowOwnerName > \"Dock\"", false},
        EvaluationCase{"title = \"say \\\"hi\\\"\"", true}, EvaluationCase{"title = 'say \"hi\"'", true},
        // Missing keys and mismatched kinds: only != holds.
        EvaluationCase{"kCGWindowAlpha = 1", false}, EvaluationCase{"kCGWindowAlpha != 1", true},
        EvaluationCase{"kCGWindowAlpha < 1", false}, EvaluationCase{"kCGWindowAlpha >= 1", false},
        EvaluationCase{"kCGWindowBounds.Z != 0", true}, EvaluationCase{"kCGWindowLayer.X = 25", false},
        EvaluationCase{"kCGWindowLayer = \"25\"", false}, EvaluationCase{"kCGWindowLayer != \"25\"", true},
        EvaluationCase{"kCGWindowOwnerName = 0", false}, EvaluationCase{"kCGWindowBounds = 0", false},
        EvaluationCase{"kCGWindowOwnerName > 0", false},
        // AND in any case, whitespace anywhere or nowhere.
        EvaluationCase{"kCGWindowLayer = 25 AND kCGWindowOwnerPID = 1234", true},
        EvaluationCase{"kCGWindowLayer = 25 and kCGWindowOwnerPID = 1", false},
        EvaluationCase{"kCGWindowLayer=25&&kCGWindowOwnerName=\"Dock\"", true},
        EvaluationCase{"  \tkCGWindowLayer\n==  25   ", true},
        EvaluationCase{"kCGWindowLayer = 25 && kCGWindowNumber = 7 && kCGWindowBounds.Width = 30", true}));

class PredicateParsing : public ::testing::TestWithParam<std::string> {};

TEST_P(PredicateParsing, RejectsTextsOutsideTheSubset) {
    EXPECT_FALSE(NSPredicate::predicateWithFormat(GetParam()).has_value()) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Predicate, PredicateParsing,
                         ::testing::Values("", "   ", "kCGWindowLayer", "kCGWindowLayer ==", "== 25",
                                         "kCGWindowLayer = 25 25", "a = 1 OR b = 2", "a = 1 || b = 2", "a = 1 &&",
                                         "&& a = 1", "a = 1 & b = 2", "a = 1 AND", "a = 1 && && b = 2",
                                         "a = \"unterminated", "a = 'unterminated", "a = \"ends in backslash\\",
                                         "a = \"bad \\q escape\"", "a =< 1", "a <> 1", "a === 1", "a = 1.",
                                         "a = .5", "a = 1.2.3", "a = 25abc", "a = - 5", "a = b", "25 = a",
                                         "a. = 1", "a..b = 1", ".a = 1", "NOT a = 1", "a = 1 and", "AND = 1",
                                         "a = nil", "a = TRUE", "a IN 1", "a = 99999999999999999999",
                                         "a = 1 # comment", "a = $x", "(a = 1)"));

TEST(PredicateFilter, KeepsMatchingWindowsInOrder) {
    ValueList windows{
        window(1, 100, "Finder", 0, CGRectMake(0, 0, 800, 600)),
        window(2, 200, "Dock", 25, CGRectMake(-40, 0, 30, 24)),
        window(3, 300, "Clock", 25, CGRectMake(900, 0, 30, 24)),
        window(4, 100, "Finder", 25, CGRectMake(950, 0, 30, 24)),
        Value(ValueDict{{kCGWindowNumber, 5}}),  // no layer at all
    };
    auto numbers = [](const ValueList& list) {
        std::vector<std::int64_t> result;
        for (const auto& entry : list) result.push_back(*entry.valueForKey(kCGWindowNumber).asInteger());
        return result;
    };

    EXPECT_EQ(numbers(filteredArrayUsingPredicate(windows, "kCGWindowLayer = 25")), (std::vector<std::int64_t>{2, 3, 4}));
    EXPECT_EQ(numbers(filteredArrayUsingPredicate(windows, "kCGWindowOwnerName = \"Dock\"")),
              (std::vector<std::int64_t>{2}));
    EXPECT_EQ(numbers(filteredArrayUsingPredicate(windows, "kCGWindowLayer == 25 && kCGWindowBounds.X >= 0")),
              (std::vector<std::int64_t>{3, 4}));
    EXPECT_EQ(numbers(filteredArrayUsingPredicate(windows, "kCGWindowOwnerPID = 100 && kCGWindowLayer != 25")),
              (std::vector<std::int64_t>{1}));
    EXPECT_EQ(numbers(filteredArrayUsingPredicate(windows, "kCGWindowLayer != 25")),
              (std::vector<std::int64_t>{1, 5}));
    EXPECT_TRUE(filteredArrayUsingPredicate(windows, "kCGWindowLayer ==").empty());
    EXPECT_TRUE(filteredArrayUsingPredicate(windows, "kCGWindowLayer = 25 OR kCGWindowLayer = 0").empty());
}

TEST(PredicateFilter, NonDictionaryEntriesNeverMatchEquality) {
    ValueList entries{Value(25), Value("kCGWindowLayer"), Value(), Value(ValueList{Value(25)})};
    EXPECT_TRUE(filteredArrayUsingPredicate(entries, "kCGWindowLayer = 25").empty());
}

}  // namespace
}  // namespace swisky
