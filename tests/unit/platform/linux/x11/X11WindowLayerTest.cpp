#include <gtest/gtest.h>

#include "platform/WindowList.h"
#include "platform/linux/x11/X11WindowServer.h"

namespace swisky {
namespace {

struct LayerCase {
    const char* name;
    bool dock;
    bool notification;
    CGRect frame;
    int layer;
};

void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class WindowLayerTest : public ::testing::TestWithParam<LayerCase> {};

TEST_P(WindowLayerTest, DocksAtTheTopShareTheStatusLayer) {
    X11ClientWindow window;
    window.dock = GetParam().dock;
    window.notification = GetParam().notification;
    window.frame = GetParam().frame;
    EXPECT_EQ(windowLayerOf(window, 1000), GetParam().layer);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowLayerTest,
    ::testing::Values(LayerCase{"NormalAtTop", false, false, CGRectMake(0, 0, 1600, 30), 0},
                      LayerCase{"TopPanel", true, false, CGRectMake(0, 0, 1600, 30), kCGStatusWindowLevel},
                      LayerCase{"BottomDock", true, false, CGRectMake(400, 940, 800, 60), kCGDockWindowLevel},
                      LayerCase{"LeftDockSpanningTheHeight", true, false, CGRectMake(0, 0, 60, 1000), kCGDockWindowLevel},
                      LayerCase{"NotificationAtTheTop", false, true, CGRectMake(1200, 30, 400, 86),
                                kNotificationWindowLayer}));

}  // namespace
}  // namespace swisky
