#include <gtest/gtest.h>
#include <unistd.h>

#include <QWidget>

#include "DesktopTestSupport.h"
#include "platform/Workspace.h"

namespace swisky::desktop {
namespace {

class WorkspaceDesktopTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(app().activate()); }
    SampleApp& app() { return SampleApp::shared(); }
};

TEST_F(WorkspaceDesktopTest, FrontmostApplicationIsTheActiveWindowsProcess) {
    auto front = NSWorkspace::frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->processIdentifier, app().pid());
    EXPECT_EQ(front->bundleIdentifier, "swisky-sample");
    EXPECT_EQ(front->localizedName, "Swisky-Sample");
    EXPECT_EQ(NSWorkspace::menuBarOwningApplication(), front);

    auto running = NSRunningApplication::runningApplicationsWithBundleIdentifier("swisky-sample");
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0].processIdentifier, app().pid());
}

TEST_F(WorkspaceDesktopTest, ActivationObserversHearEachChangeOfApplication) {
    auto activated = std::make_shared<std::vector<pid_t>>();
    auto token = NSWorkspace::observeDidActivateApplication(
        [activated](const NSRunningApplication& app) { activated->push_back(app.processIdentifier); });
    auto lastIs = [&](pid_t pid) { return !activated->empty() && activated->back() == pid; };

    QWidget own;
    own.setWindowTitle("Swisky Desktop Test");
    own.resize(200, 100);
    own.show();
    own.activateWindow();
    EXPECT_TRUE(waitUntil([&] { return lastIs(getpid()); }, 5s));
    EXPECT_TRUE(app().activate());
    EXPECT_TRUE(waitUntil([&] { return lastIs(app().pid()); }, 5s));

    NSWorkspace::removeObserver(token);
    auto count = activated->size();
    own.activateWindow();
    runEventsFor(kQuietTime);
    EXPECT_EQ(activated->size(), count) << "a removed observer hears nothing";
}

TEST(ScreenDesktopTest, TheXvfbScreenIsReportedWithABottomLeftOrigin) {
    auto screens = NSScreen::screens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].frame, CGRectMake(0, 0, 1600, 1000));
    EXPECT_EQ(NSScreen::mainScreen(), screens[0]);
    EXPECT_FALSE(NSScreen::screensHaveSeparateSpaces());
}

TEST(DistributedNotificationDesktopTest, PostedNamesReachTheirObserversOnly) {
    int matching = 0, other = 0;
    auto first = DistributedNotificationCenter::observe("app.swisky.test.Ping", [&] { ++matching; });
    auto second = DistributedNotificationCenter::observe("app.swisky.test.Other", [&] { ++other; });
    DistributedNotificationCenter::post("app.swisky.test.Ping");
    EXPECT_TRUE(waitUntil([&] { return matching == 1; }, 3s));
    EXPECT_EQ(other, 0);
    DistributedNotificationCenter::removeObserver(first);
    DistributedNotificationCenter::removeObserver(second);
}

TEST(PasteboardDesktopTest, StringRoundTripsAndClears) {
    ASSERT_TRUE(NSPasteboard::setString("Swisky ✓"));
    EXPECT_EQ(NSPasteboard::string(), "Swisky ✓");
    NSPasteboard::clearContents();
    EXPECT_FALSE(NSPasteboard::string());
}

TEST(VoiceOverDesktopTest, NoScreenReaderRunsOnTheTestDesktop) { EXPECT_FALSE(NSWorkspace::isVoiceOverEnabled()); }

}  // namespace
}  // namespace swisky::desktop
