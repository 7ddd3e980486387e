#include <gtest/gtest.h>

#include <chrono>

#include "BusPeer.h"
#include "platform/linux/AtspiAccessibility.h"

namespace swisky::desktop {
namespace {

// How the peer is read: its toolkit's name decides whether the gathering asks the toolkit cache
// (which counts the sheet's members as -1) or walks the window (which counts 2^31 - 1).
struct Path {
    const char* name;
    const char* toolkit;
};

void PrintTo(const Path& path, std::ostream* os) { *os << path.name; }

// An application on the accessibility bus (tests/desktop/sheet_peer.py) whose sheet makes its cells
// when asked, as LibreOffice Calc's does: any query of the sheet's members keeps it busy for 20 s, and
// it answers nothing else meanwhile. Calc's whole window came back empty, and Calc counted as stalled.
class OnDemandSheetDesktopTest : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        bus = peer.start("sheet_peer.py", {GetParam().toolkit, "20"});
        ASSERT_FALSE(bus.empty()) << "the sheet peer did not come up";
    }

    BusPeer peer;
    std::string bus;
};

TEST_P(OnDemandSheetDesktopTest, TheWindowIsReadWithoutTheSheetsMembers) {
    AtspiAccessibility ax;
    auto window = BusPeer::knownWindow(ax, bus);
    ASSERT_TRUE(window) << "the peer's window did not answer";

    auto start = std::chrono::steady_clock::now();
    Value children;
    ASSERT_EQ(ax.copyAttributeValue(window, "AXVisibleChildren", children), kAXErrorSuccess);
    ASSERT_EQ(children.asList()->size(), 2u);
    Value title, rows;
    EXPECT_EQ(ax.copyAttributeValue((*children.asList())[0].asElement(), "AXTitle", title), kAXErrorSuccess);
    EXPECT_EQ(title.text(), "Bold");
    ASSERT_EQ(ax.copyAttributeValue((*children.asList())[1].asElement(), "AXVisibleRows", rows), kAXErrorSuccess);
    EXPECT_TRUE(rows.asList()->empty());
    auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, std::chrono::duration<double>(kGatheringDeadline).count())
        << "the sheet's members were asked for";
}

INSTANTIATE_TEST_SUITE_P(Paths, OnDemandSheetDesktopTest,
                         ::testing::Values(Path{"walk", "sheet"}, Path{"toolkitCache", "GTK"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace swisky::desktop
