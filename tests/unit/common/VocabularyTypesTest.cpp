#include <gtest/gtest.h>

#include <unordered_set>

#include "common/GeometryHashing.h"
#include "common/LeftRightSearch.h"
#include "common/SearchCommand.h"

namespace swisky {
namespace {

TEST(GeometryHashing, NegativeZeroHashesLikeZero) {
    std::hash<CGPoint> hashPoint;
    std::hash<CGSize> hashSize;
    EXPECT_EQ(hashPoint({-0.0, 3}), hashPoint({0.0, 3}));
    EXPECT_EQ(hashSize({5, -0.0}), hashSize({5, 0.0}));

    std::unordered_set<CGPoint> points{{1, 2}, {2, 1}, {-0.0, 0}, {0, -0.0}};
    EXPECT_EQ(points.size(), 3u);  // the two zero points are one
    EXPECT_NE(hashPoint({1, 2}), hashPoint({2, 1}));  // x then y, not a symmetric mix
}

TEST(VocabularyRecords, CompareEveryField) {
    using Motion = LeftRightSearch::LeftRightSearchMotion;
    EXPECT_EQ((LeftRightSearch{Motion::f, "x"}), (LeftRightSearch{Motion::f, "x"}));
    EXPECT_NE((LeftRightSearch{Motion::f, "x"}), (LeftRightSearch{Motion::F, "x"}));
    EXPECT_NE((LeftRightSearch{Motion::t, "x"}), (LeftRightSearch{Motion::t, "y"}));

    using Search = SearchCommand::SearchCommandMotion;
    EXPECT_EQ((SearchCommand{Search::slash, "foo"}), (SearchCommand{Search::slash, "foo"}));
    EXPECT_NE((SearchCommand{Search::slash, "foo"}), (SearchCommand{Search::interrogationMark, "foo"}));
}

}  // namespace
}  // namespace swisky
