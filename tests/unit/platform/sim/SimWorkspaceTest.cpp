#include <gtest/gtest.h>

#include "platform/Workspace.h"
#include "support/SimTest.h"

namespace swisky {
namespace {

using SimWorkspaceTest = SimTest;

TEST_F(SimWorkspaceTest, RunningApplicationsFollowProcessesAndQuits) {
    sim->addProcess(1, "com.example.a", "A");
    sim->addProcess(2, std::nullopt, "Nameless bundle");
    sim->addProcess(3, "com.example.a", "A again");
    sim->setFrontmost(2);
    sim->setMenuBarOwner(3);

    auto byBundle = NSRunningApplication::runningApplicationsWithBundleIdentifier("com.example.a");
    ASSERT_EQ(byBundle.size(), 2u);
    EXPECT_EQ(byBundle[0].processIdentifier, 1);
    EXPECT_EQ(NSWorkspace::frontmostApplication()->bundleIdentifier, std::nullopt);
    EXPECT_EQ(NSWorkspace::menuBarOwningApplication()->localizedName, "A again");

    sim->quit(3);
    EXPECT_EQ(NSWorkspace::runningApplications().size(), 2u);
    EXPECT_FALSE(NSWorkspace::menuBarOwningApplication()) << "a quit owner is no owner";
    EXPECT_FALSE(NSRunningApplication::runningApplicationWithProcessIdentifier(3));
}

TEST_F(SimWorkspaceTest, ActivationTellsObserversUntilRemoved) {
    sim->addProcess(5, "com.example.e", "E");
    std::vector<pid_t> activated;
    auto token = NSWorkspace::observeDidActivateApplication(
        [&](const NSRunningApplication& app) { activated.push_back(app.processIdentifier); });
    sim->activate(5);
    EXPECT_EQ(NSWorkspace::frontmostApplication()->processIdentifier, 5);
    EXPECT_EQ(NSWorkspace::menuBarOwningApplication()->processIdentifier, 5);
    NSWorkspace::removeObserver(token);
    sim->activate(5);
    EXPECT_EQ(activated, std::vector<pid_t>{5});
    EXPECT_EQ(sim->activationObserverCount(), 0u);
}

TEST_F(SimWorkspaceTest, ScreensAndTheMainScreen) {
    EXPECT_FALSE(NSScreen::mainScreen());
    sim->addScreen(CGRectMake(0, 0, 1440, 900), CGRectMake(0, 0, 1440, 875));
    sim->addScreen(CGRectMake(1440, 0, 1920, 1080));
    EXPECT_EQ(NSScreen::mainScreen()->visibleFrame, CGRectMake(0, 0, 1440, 875));
    sim->setMainScreen(1);
    EXPECT_EQ(NSScreen::mainScreen()->frame, CGRectMake(1440, 0, 1920, 1080));
    EXPECT_EQ(NSScreen::mainScreen()->visibleFrame, CGRectMake(1440, 0, 1920, 1080));
    sim->setMainScreen(std::nullopt);
    EXPECT_FALSE(NSScreen::mainScreen());
    EXPECT_TRUE(NSScreen::screensHaveSeparateSpaces());
}

TEST_F(SimWorkspaceTest, PasteboardChangeCountShowsWhetherItWasTouched) {
    int before = sim->pasteboardChangeCount();
    EXPECT_EQ(NSPasteboard::string(), std::nullopt);
    EXPECT_EQ(sim->pasteboardChangeCount(), before) << "reading is not a change";
    NSPasteboard::clearContents();
    EXPECT_TRUE(NSPasteboard::setString("copied"));
    EXPECT_EQ(NSPasteboard::string(), "copied");
    EXPECT_EQ(sim->pasteboardChangeCount(), before + 2);
}

TEST_F(SimWorkspaceTest, DistributedNotificationsReachObserversOfTheirNameAtOnce) {
    int appeared = 0, disappeared = 0;
    auto token = DistributedNotificationCenter::observe("SwiskyInputDidAppear", [&] { ++appeared; });
    DistributedNotificationCenter::observe("SwiskyInputDidDisappear", [&] { ++disappeared; });
    DistributedNotificationCenter::post("SwiskyInputDidAppear");
    EXPECT_EQ(appeared, 1);
    DistributedNotificationCenter::removeObserver(token);
    DistributedNotificationCenter::post("SwiskyInputDidAppear");
    EXPECT_EQ(appeared, 1);
    EXPECT_EQ(disappeared, 0);
    EXPECT_EQ(sim->postedNotifications(), (std::vector<std::string>{"SwiskyInputDidAppear", "SwiskyInputDidAppear"}));
}

TEST_F(SimWorkspaceTest, AnObserverMayPostFromItsHandler) {
    // Handlers run without the desktop's lock, so a handler that calls back in does not deadlock.
    std::vector<std::string> order;
    DistributedNotificationCenter::observe("first", [&] {
        order.push_back("first");
        DistributedNotificationCenter::post("second");
    });
    DistributedNotificationCenter::observe("second", [&] { order.push_back("second"); });
    DistributedNotificationCenter::post("first");
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SimWorkspaceTest, OwnApplicationAndLogs) {
    EXPECT_EQ(NSApplication::bundleIdentifier(), "app.swisky.Swisky");
    EXPECT_EQ(NSApplication::systemMajorVersion(), 14);
    sim->setShortVersionString(std::nullopt);
    EXPECT_EQ(NSApplication::shortVersionString(), std::nullopt);
    NSApplication::hide();
    NSApplication::activate();
    NSApplication::activate();
    EXPECT_EQ(sim->hideSelfCount(), 1);
    EXPECT_EQ(sim->activateSelfCount(), 2);
    EXPECT_EQ(sim->terminateSelfCount(), 0);

    sim->setOpenURLResult(false);
    EXPECT_FALSE(NSWorkspace::openURL("https://example.com/issue"));
    EXPECT_EQ(sim->openedURLs(), std::vector<std::string>{"https://example.com/issue"});
    NSAccessibilityPostAnnouncement("Copied", NSAccessibilityPriorityLevel::high);
    EXPECT_EQ(sim->announcements(), (std::vector<SimAnnouncement>{{"Copied", NSAccessibilityPriorityLevel::high}}));
}

}  // namespace
}  // namespace swisky
