#include <gtest/gtest.h>

#include <string>

#include "foundation/OrderedSet.h"

namespace swisky {
namespace {

TEST(OrderedSet, BuildingKeepsFirstOccurrenceAndAppendIgnoresDuplicates) {
    auto set = OrderedSet<std::string>::from(std::vector<std::string>{"b", "a", "b", "c", "a"});
    EXPECT_EQ(set.elements(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_FALSE(set.append("a"));
    EXPECT_TRUE(set.append("d"));
    EXPECT_EQ(set.elements(), (std::vector<std::string>{"b", "a", "c", "d"}));
    EXPECT_EQ(set.indexOf("c"), 2);
    EXPECT_EQ(set.indexOf("z"), -1);
}

TEST(OrderedSet, UnionFilterStableSortAndEmptying) {
    OrderedSet<int> a{3, 1, 2};
    OrderedSet<int> b{2, 5, 4};
    auto both = a.unioned(b);
    EXPECT_EQ(both.elements(), (std::vector<int>{3, 1, 2, 5, 4}));
    EXPECT_EQ(both.filter([](int x) { return x % 2 == 1; }).elements(), (std::vector<int>{3, 1, 5}));

    OrderedSet<int> items{14, 3, 24, 11, 4};
    items.sort([](int x, int y) { return x / 10 < y / 10; });  // 3 and 4 tie, 14 and 11 tie
    EXPECT_EQ(items.elements(), (std::vector<int>{3, 4, 14, 11, 24}));
    EXPECT_TRUE(items.contains(11));
    items.removeAll();
    EXPECT_TRUE(items.empty());
}

}  // namespace
}  // namespace swisky
