#include <gtest/gtest.h>

#include "platform/linux/AtspiFrontWindows.h"

namespace swisky {
namespace {

constexpr pid_t kApp = 100;
constexpr pid_t kOther = 200;
const std::string kBus = ":1.10";

X11ClientWindow clientWindow(X11WindowId id, pid_t pid, bool viewable = true) {
    X11ClientWindow window;
    window.id = id;
    window.pid = pid;
    window.viewable = viewable;
    return window;
}

AtspiFrontWindow frontWindow(const char* path, X11WindowId xWindow, const std::string& bus = kBus) {
    return {{bus, path}, CGRectMake(100, 100, 400, 300), xWindow, CGRectMake(90, 70, 420, 330)};
}

// Stacking lists are bottom to top.
TEST(AtspiFrontWindowsTest, AWindowStaysKnownWhileItsXWindowIsTheApplicationsTopmostViewableOne) {
    struct Case {
        const char* name;
        std::vector<X11ClientWindow> stacked;
        bool known;
    };
    const std::vector<Case> cases{
        {"topmost of all", {clientWindow(2, kApp), clientWindow(1, kApp)}, true},
        {"another application's window above it", {clientWindow(1, kApp), clientWindow(9, kOther)}, true},
        {"an unmapped window of its own above it", {clientWindow(1, kApp), clientWindow(2, kApp, false)}, true},
        {"a dialog of its own raised above it", {clientWindow(1, kApp), clientWindow(2, kApp)}, false},
        {"its X window gone", {clientWindow(2, kApp)}, false},
        {"its X window unmapped", {clientWindow(1, kApp, false)}, false},
        {"no windows at all", {}, false},
    };
    AtspiFrontWindows windows;
    windows.note(kBus, frontWindow("/main", 1));
    for (const auto& c : cases) {
        auto front = windows.front(kBus, kApp, c.stacked);
        EXPECT_EQ(front.has_value(), c.known) << c.name;
        if (front) {
            EXPECT_EQ(front->window.path, "/main") << c.name;
        }
    }
    EXPECT_FALSE(windows.front(":1.99", kApp, {clientWindow(1, kApp)})) << "another application";
}

TEST(AtspiFrontWindowsTest, TheLatestReadReplacesTheWindowAndFindNamesOnlyIt) {
    AtspiFrontWindows windows;
    windows.note(kBus, frontWindow("/main", 1));
    windows.note(kBus, frontWindow("/dialog", 2));
    EXPECT_FALSE(windows.find({kBus, "/main"}));
    ASSERT_TRUE(windows.find({kBus, "/dialog"}));
    EXPECT_EQ(windows.find({kBus, "/dialog"})->xWindow, 2u);
    EXPECT_FALSE(windows.front(kBus, kApp, {clientWindow(2, kApp), clientWindow(1, kApp)}));
}

TEST(AtspiFrontWindowsTest, OnlyTheLatestApplicationsAreKept) {
    AtspiFrontWindows windows;
    for (std::size_t i = 0; i <= AtspiFrontWindows::kMaxApplications; ++i)
        windows.note(":1." + std::to_string(i), frontWindow("/w", 1, ":1." + std::to_string(i)));
    auto latest = ":1." + std::to_string(AtspiFrontWindows::kMaxApplications);
    EXPECT_TRUE(windows.find({latest, "/w"}));
    EXPECT_FALSE(windows.find({":1.0", "/w"}));
}

TEST(AtspiFrontWindowsTest, TheFrameFollowsTheXWindowsMovesAndResizes) {
    struct Case {
        const char* name;
        CGRect xNow;
        CGRect expected;
    };
    // Read at (100, 100) 400 x 300 while the X window was at (90, 70) 420 x 330.
    const std::vector<Case> cases{
        {"unchanged", CGRectMake(90, 70, 420, 330), CGRectMake(100, 100, 400, 300)},
        {"moved", CGRectMake(190, 20, 420, 330), CGRectMake(200, 50, 400, 300)},
        {"resized", CGRectMake(90, 70, 520, 230), CGRectMake(100, 100, 500, 200)},
        {"moved and resized", CGRectMake(0, 0, 620, 430), CGRectMake(10, 30, 600, 400)},
    };
    for (const auto& c : cases) EXPECT_EQ(followedFrame(frontWindow("/main", 1), c.xNow), c.expected) << c.name;
}

TEST(AtspiFrontWindowsTest, OneReadAtATimePerApplicationAndNotTooOften) {
    using namespace std::chrono_literals;
    AtspiFrontWindows windows;
    const auto start = std::chrono::steady_clock::time_point{} + 10s;
    EXPECT_TRUE(windows.beginRefresh(kBus, start));
    EXPECT_FALSE(windows.beginRefresh(kBus, start + 1s)) << "one is running";
    EXPECT_TRUE(windows.beginRefresh(":1.11", start)) << "another application";
    windows.endRefresh(kBus);
    EXPECT_FALSE(windows.beginRefresh(kBus, start + AtspiFrontWindows::kRefreshPause - 1ms));
    EXPECT_TRUE(windows.beginRefresh(kBus, start + AtspiFrontWindows::kRefreshPause));
}

}  // namespace
}  // namespace swisky
