#include <gtest/gtest.h>

#include "platform/linux/atspi/AtspiListSlice.h"

namespace swisky {
namespace {

// A browser window's page area, as Chromium reported it for a page of 5,001 members laid out in
// lines of about 20 px: member 0 at y 174, member 100 at 380, member 2500 at 5105, member 4999 at 10355.
const CGRect kPageArea = CGRectMake(0, 140, 1600, 820);
const AtspiIndexRange kWholePage{0, 5000};

AtspiListSample at(int index, double y, double height = 22) { return {index, CGRectMake(300, y, 90, height)}; }

TEST(AtspiListSlice, NarrowsAListInReadingOrderToTheMembersThatMayMeetTheArea) {
    struct Case {
        const char* what;
        std::vector<AtspiListSample> samples;
        AtspiIndexRange range;
        std::optional<AtspiIndexRange> expected;
    };
    const Case cases[] = {
        {"the page's top on screen: the members from the first sample wholly below are left out",
         {at(0, 174, 39), at(100, 380), at(400, 960), at(2500, 5105), at(5000, 10355)},
         kWholePage,
         AtspiIndexRange{0, 400}},
        {"scrolled into the middle: members wholly above and wholly below are left out",
         {at(0, -4000), at(2000, 40), at(2100, 300), at(2400, 1000), at(5000, 6000)},
         kWholePage,
         AtspiIndexRange{2000, 2400}},
        {"a member touching the area's top edge from above is wholly above",
         {at(0, 100, 40), at(10, 500), at(20, 960)},
         AtspiIndexRange{0, 20},
         AtspiIndexRange{0, 20}},
        {"members of one line sit a few pixels apart (baselines) and still count as in order",
         {at(0, 20), at(1, 17, 26), at(2, 20), at(3, 400), at(4, 1200)},
         AtspiIndexRange{0, 4},
         AtspiIndexRange{2, 4}},
        {"everything on screen: nothing to leave out",
         {at(0, 174), at(50, 400), at(99, 900)},
         AtspiIndexRange{0, 99},
         AtspiIndexRange{0, 99}},
        {"samples outside the range and without a frame say nothing",
         {at(0, -900), {5, CGRectMake(-1, -1, -1, -1)}, at(10, 200), at(20, 2000), at(30, 9000)},
         AtspiIndexRange{10, 30},
         AtspiIndexRange{10, 20}},
        {"two columns: the second starts wholly above the end of the first",
         {at(0, 174), at(2500, 5000), at(2501, 174), at(5000, 5000)},
         kWholePage,
         std::nullopt},
        {"a fixed bar listed last, drawn at the top of a page scrolled down",
         {at(0, -8000), at(2500, 200), at(4999, 8000), at(5000, 0, 40)},
         kWholePage,
         std::nullopt},
        {"fewer than two members with a frame",
         {at(0, 174), {100, CGRectMake(0, 0, 0, 0)}, {200, CGRectMake(-2147483648.0, -2147483648.0, 0, 0)}},
         kWholePage,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto narrowed = narrowToArea(c.samples, c.range, kPageArea);
        ASSERT_EQ(narrowed.has_value(), c.expected.has_value());
        if (narrowed) {
            EXPECT_EQ(narrowed->first, c.expected->first);
            EXPECT_EQ(narrowed->last, c.expected->last);
        }
    }
}

TEST(AtspiListSlice, SamplesSpreadOverTheRangeWithBothEnds) {
    EXPECT_EQ(sampleIndices({0, 5000}, 5), (std::vector<int>{0, 1250, 2500, 3750, 5000}));
    EXPECT_EQ(sampleIndices({10, 12}, 16), (std::vector<int>{10, 11, 12}));  // never an index twice
    EXPECT_EQ(sampleIndices({7, 7}, 16), (std::vector<int>{7}));
    EXPECT_TRUE(sampleIndices({5, 4}, 16).empty());
}

}  // namespace
}  // namespace swisky
