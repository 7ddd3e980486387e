#include <gtest/gtest.h>

#include "display/FocusedWindow.h"
#include "display/Screen.h"
#include "foundation/Geometry.h"

namespace swisky {
namespace {

struct MouseInRectCase {
    const char* name;
    CGPoint point;
    bool unflipped;
    bool flipped;
};

// Rectangle (10, 20, 100, 50): x in [10, 110], y in [20, 70].
TEST(NSMouseInRect, EdgesBelongToOneSideOnly) {
    const CGRect rect = CGRectMake(10, 20, 100, 50);
    const std::vector<MouseInRectCase> cases{
        {"inside", {50, 40}, true, true},
        {"left edge", {10, 40}, true, true},
        {"right edge", {110, 40}, false, false},
        {"bottom edge", {50, 20}, false, true},
        {"top edge", {50, 70}, true, false},
        {"top-left corner", {10, 70}, true, false},
        {"top-right corner", {110, 70}, false, false},
        {"bottom-left corner", {10, 20}, false, true},
        {"below", {50, 19.5}, false, false},
        {"above", {50, 70.5}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NSMouseInRect(c.point, rect, false), c.unflipped) << c.name;
        EXPECT_EQ(NSMouseInRect(c.point, rect, true), c.flipped) << c.name;
    }
}

TEST(CGRectEqualToRect, ComparesTheAreaWhateverTheSignOfTheSize) {
    EXPECT_TRUE(CGRectEqualToRect(CGRectMake(0, 0, 10, 20), CGRectMake(10, 20, -10, -20)));
    EXPECT_FALSE(CGRectEqualToRect(CGRectMake(0, 0, 10, 20), CGRectMake(0, 0, 10, 21)));
}

TEST(Screen, BuiltFromAFrameOrAScreenWithTheSameNumbers) {
    const CGRect frame = CGRectMake(1440, -100, 1920, 1200);
    Screen fromRect(frame);
    Screen fromScreen(NSScreen{frame, CGRectMake(1440, -100, 1920, 1175)});
    EXPECT_EQ(fromRect, fromScreen);
    EXPECT_EQ(fromRect.minX, 1440);
    EXPECT_EQ(fromRect.minY, -100);
    EXPECT_EQ(fromRect.width, 1920);
    EXPECT_EQ(fromRect.height, 1200);
    EXPECT_NE(fromRect, Screen(CGRectMake(1440, -100, 1920, 1201)));
}

TEST(FocusedWindow, ShortInitialiserDerivesTheFrameFromTheTopLeftCorner) {
    FocusedWindow window(7, true, 100, 800, 400, 300);
    EXPECT_EQ(window.frame, CGRectMake(100, 500, 400, 300));
    EXPECT_EQ(window, FocusedWindow(7, 100, 800, 400, 300, true, CGRectMake(100, 500, 400, 300)));
}

}  // namespace
}  // namespace swisky
