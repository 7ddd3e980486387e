#include <gtest/gtest.h>

#include <vector>

#include "foundation/Value.h"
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

TEST(Geometry, IntersectionNeedsSharedAreaOrAnEmptyRectangleWithinAndUnionCoversBoth) {
    const CGRect clip = CGRectMake(0, 0, 10, 10);
    struct Case {
        const char* name;
        CGRect other;
        bool intersects;
    };
    for (const auto& c : std::vector<Case>{
             {"overlapping", CGRectMake(9, 9, 10, 10), true},
             {"touching edges", CGRectMake(10, 0, 10, 10), false},
             {"zero width inside", CGRectMake(5, 5, 0, 3), true},
             {"zero height inside", CGRectMake(2, 5, 6, 0), true},
             {"zero height on the edge", CGRectMake(2, 10, 6, 0), true},
             {"zero height outside", CGRectMake(2, 11, 6, 0), false},
             {"zero height beside", CGRectMake(12, 5, 6, 0), false},
             {"point inside", CGRectMake(3, 3, 0, 0), true},
             {"negative size", CGRectMake(5, 5, -3, -3), true}}) {
        EXPECT_EQ(CGRectIntersectsRect(clip, c.other), c.intersects) << c.name;
        EXPECT_EQ(CGRectIntersectsRect(c.other, clip), c.intersects) << c.name << ", reversed";
    }
    EXPECT_EQ(CGRectUnion(CGRectMake(0, 0, 10, 10), CGRectMake(20, -5, 5, 5)), CGRectMake(0, -5, 25, 15));
}

}  // namespace
}  // namespace swisky
