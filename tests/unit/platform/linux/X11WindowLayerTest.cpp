#include <gtest/gtest.h>

#include "platform/WindowList.h"
#include "platform/linux/X11WindowServer.h"

namespace swisky {
namespace {

struct LayerCase {
    const char* name;
    bool dock;
    CGRect frame;
    int layer;
};

void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class WindowLayerTest : public ::testing::TestWithParam<LayerCase> {};

TEST_P(WindowLayerTest, DocksAtTheTopShareTheStatusLayer) {
    X11ClientWindow window;
    window.dock = GetParam().dock;
    window.frame = GetParam().frame;
    EXPECT_EQ(windowLayerOf(window, 1000), GetParam().layer);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowLayerTest,
    ::testing::Values(LayerCase{"NormalAtTop", false, CGRectMake(0, 0, 1600, 30), 0},
                      LayerCase{"TopPanel", true, CGRectMake(0, 0, 1600, 30), kCGStatusWindowLevel},
                      LayerCase{"BottomDock", true, CGRectMake(400, 940, 800, 60), 20},
                      LayerCase{"LeftDockSpanningTheHeight", true, CGRectMake(0, 0, 60, 1000), 20}));

}  // namespace
}  // namespace swisky
