#include <gtest/gtest.h>

#include "platform/linux/x11/X11WindowMatch.h"

namespace swisky {
namespace {

constexpr pid_t kApp = 100;
constexpr pid_t kOther = 200;

X11ClientWindow clientWindow(X11WindowId id, pid_t pid, CGRect frame, bool viewable = true) {
    X11ClientWindow window;
    window.id = id;
    window.pid = pid;
    window.frame = frame;
    // The area inside a 30-pixel title bar.
    window.area = CGRectMake(frame.origin.x, frame.origin.y + 30, frame.size.width, frame.size.height - 30);
    window.viewable = viewable;
    return window;
}

TEST(X11WindowMatchTest, NearestWindowIsTheProcessOwnViewableOneClosestInFrame) {
    std::vector<X11ClientWindow> clients{
        clientWindow(1, kOther, CGRectMake(100, 100, 400, 300)),                  // exact, another process
        clientWindow(2, kApp, CGRectMake(100, 100, 400, 300), /*viewable=*/false),  // exact, unmapped
        clientWindow(3, kApp, CGRectMake(0, 0, 800, 600)),
        clientWindow(4, kApp, CGRectMake(110, 95, 400, 300)),
    };
    auto nearest = nearestClientWindow(clients, kApp, CGRectMake(100, 100, 400, 300));
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->id, 4u);

    EXPECT_FALSE(nearestClientWindow(clients, 300, CGRectMake(100, 100, 400, 300)));
}

TEST(X11WindowMatchTest, NearestWindowKeepsTheFirstAmongEquals) {
    std::vector<X11ClientWindow> clients{clientWindow(1, kApp, CGRectMake(90, 100, 400, 300)),
                                         clientWindow(2, kApp, CGRectMake(110, 100, 400, 300))};
    EXPECT_EQ(nearestClientWindow(clients, kApp, CGRectMake(100, 100, 400, 300))->id, 1u);
}

TEST(X11WindowMatchTest, NearestInSizeIgnoresWhereTheWindowIs) {
    // A toolkit reporting window-relative frames: the origin says nothing, the size does.
    std::vector<X11ClientWindow> clients{clientWindow(1, kApp, CGRectMake(0, 0, 300, 230)),
                                         clientWindow(2, kApp, CGRectMake(700, 400, 400, 330)),
                                         clientWindow(3, kOther, CGRectMake(0, 0, 400, 330))};
    auto nearest = nearestClientWindowInSize(clients, kApp, {400, 300}, std::nullopt);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->id, 2u);
}

TEST(X11WindowMatchTest, NearestInSizePrefersTheActiveWindowAmongEquals) {
    std::vector<X11ClientWindow> clients{clientWindow(1, kApp, CGRectMake(0, 0, 400, 330)),
                                         clientWindow(2, kApp, CGRectMake(500, 0, 400, 330)),
                                         clientWindow(3, kApp, CGRectMake(0, 500, 500, 330))};
    EXPECT_EQ(nearestClientWindowInSize(clients, kApp, {400, 300}, X11WindowId{2})->id, 2u);
    EXPECT_EQ(nearestClientWindowInSize(clients, kApp, {400, 300}, std::nullopt)->id, 1u);
    // Being active does not make up for a worse size.
    EXPECT_EQ(nearestClientWindowInSize(clients, kApp, {400, 300}, X11WindowId{3})->id, 1u);
}

struct ScreenCase {
    const char* name;
    CGRect frame;
    bool covers;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class CoversScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CoversScreenTest, OnlyAFramelessWindowOverTheWholeScreen) {
    EXPECT_EQ(coversScreen(GetParam().frame, {1600, 1000}), GetParam().covers);
}

INSTANTIATE_TEST_SUITE_P(Frames, CoversScreenTest,
                         ::testing::Values(ScreenCase{"ExactlyTheScreen", CGRectMake(0, 0, 1600, 1000), true},
                                           ScreenCase{"BeyondEveryEdge", CGRectMake(-4, -4, 1608, 1008), true},
                                           ScreenCase{"MaximisedBelowAPanel", CGRectMake(0, 30, 1600, 970), false},
                                           ScreenCase{"OneColumnShort", CGRectMake(0, 0, 1599, 1000), false},
                                           ScreenCase{"ShiftedRight", CGRectMake(1, 0, 1600, 1000), false}));

}  // namespace
}  // namespace swisky
