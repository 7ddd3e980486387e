#include <gtest/gtest.h>

#include "platform/Value.h"
#include "platform/WindowList.h"

namespace swisky {
namespace {

TEST(Value, TypeTestsTellKindsApart) {
    struct Case {
        Value value;
        bool text, number, point, list, error;
    };
    const Case cases[] = {
        {Value{}, false, false, false, false, false},
        {Value{"x"}, true, false, false, false, false},
        {Value{true}, false, true, false, false, false},
        {Value{3}, false, true, false, false, false},
        {Value{0.5}, false, true, false, false, false},
        {Value{CGPoint{1, 2}}, false, false, true, false, false},
        {Value{ValueList{1, "a"}}, false, false, false, true, false},
        {Value{AXErrorPlaceholder{kAXErrorNoValue}}, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describeKind(c.value));
        EXPECT_EQ(c.value.isText(), c.text);
        EXPECT_EQ(c.value.isNumber(), c.number);
        EXPECT_EQ(c.value.isPoint(), c.point);
        EXPECT_EQ(c.value.isList(), c.list);
        EXPECT_EQ(c.value.isError(), c.error);
    }
}

TEST(Value, IntegerReadingAcceptsOnlyExactWholeNumbers) {
    EXPECT_EQ(Value(1.0).asInteger(), 1);
    EXPECT_EQ(Value(-3).asInteger(), -3);
    EXPECT_EQ(Value(0.5).asInteger(), std::nullopt);
    EXPECT_EQ(Value("1").asInteger(), std::nullopt);
    EXPECT_EQ(Value(std::nan("")).asInteger(), std::nullopt);
}

TEST(Value, KeyPathsReachIntoNestedDictionaries) {
    Value window{ValueDict{{kCGWindowLayer, 25}, {kCGWindowBounds, windowBoundsDictionary(CGRectMake(5, 6, 7, 8))}}};
    EXPECT_EQ(window.valueForKeyPath("kCGWindowBounds.X").asNumber(), 5);
    EXPECT_TRUE(window.valueForKeyPath("kCGWindowBounds.Z").isNull());
    EXPECT_TRUE(window.valueForKeyPath("kCGWindowLayer.X").isNull());
    EXPECT_EQ(rectFromWindowBounds(window.valueForKey(kCGWindowBounds)), CGRectMake(5, 6, 7, 8));
    EXPECT_EQ(rectFromWindowBounds(Value{ValueDict{{"X", 1}}}), std::nullopt);
}

TEST(Value, NumbersCompareByValueAcrossRepresentations) {
    EXPECT_EQ(Value(25), Value(25.0));
    EXPECT_NE(Value(25), Value("25"));
    EXPECT_EQ(Value(ValueList{1, "a"}), Value(ValueList{1.0, "a"}));
}

TEST(Geometry, IntersectionNeedsSharedAreaAndUnionCoversBoth) {
    EXPECT_TRUE(CGRectIntersectsRect(CGRectMake(0, 0, 10, 10), CGRectMake(9, 9, 10, 10)));
    EXPECT_FALSE(CGRectIntersectsRect(CGRectMake(0, 0, 10, 10), CGRectMake(10, 0, 10, 10)));  // touching edges
    EXPECT_FALSE(CGRectIntersectsRect(CGRectMake(0, 0, 10, 10), CGRectMake(5, 5, 0, 3)));    // empty
    EXPECT_EQ(CGRectUnion(CGRectMake(0, 0, 10, 10), CGRectMake(20, -5, 5, 5)), CGRectMake(0, -5, 25, 15));
}

}  // namespace
}  // namespace swisky
