#include <gtest/gtest.h>

#include "accessibility/AXEngine2.h"
#include "platform/WindowList.h"
#include "support/ElementRecords.h"
#include "support/SimTest.h"

namespace swisky {
namespace {

using testing::control;
using testing::titles;

class ElementSourcesTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        sim->addScreen(CGRectMake(0, 0, 1600, 1000));
    }
    AXEngine2 engine;
};

TEST_F(ElementSourcesTest, FocusedApplicationAcceptsNoValueWithAnElementOnly) {
    auto app = sim->addProcess(42, "com.example.app", "Example");
    sim->setFocusedApplication(42);
    EXPECT_EQ(engine.focusedApplicationPID(), 42);

    sim->systemWide().answer("AXFocusedApplication", kAXErrorNoValue, app.element());
    EXPECT_EQ(engine.focusedApplicationPID(), 42);
    sim->systemWide().fail("AXFocusedApplication", kAXErrorNoValue);
    EXPECT_EQ(engine.focusedApplicationPID(), std::nullopt);
    sim->systemWide().answer("AXFocusedApplication", kAXErrorCannotComplete, app.element());
    EXPECT_EQ(engine.focusedApplicationPID(), std::nullopt);
    sim->systemWide().answer("AXFocusedApplication", kAXErrorSuccess, "not an element");
    EXPECT_EQ(engine.focusedApplicationPID(), std::nullopt);
}

TEST_F(ElementSourcesTest, FrontWindowAttributeIsChosenByTheFrontmostApplication) {
    sim->setBundleIdentifier("app.swisky.Swisky");
    auto own = sim->addProcess(1, "app.swisky.Swisky", "Swisky");
    auto other = sim->addProcess(2, "com.example.app", "Example");
    for (auto* app : {&own, &other}) {
        auto focused = app->addWindow(control("AXWindow", CGRectMake(0, 0, 500, 500)));
        focused.addChild(control("AXCheckBox", CGRectMake(10, 10, 10, 10), "in focused"));
        auto main = app->addNode(control("AXWindow", CGRectMake(0, 0, 500, 500)));
        main.addChild(control("AXCheckBox", CGRectMake(10, 10, 10, 10), "in main"));
        app->set("AXMainWindow", main.element());
    }
    sim->setFrontmost(1);  // Swisky itself is frontmost: its main window counts, also for the other pid
    EXPECT_EQ(titles(engine.frontmostWindowElements(2)), (std::vector<std::string>{"in main"}));
    sim->setFrontmost(2);
    EXPECT_EQ(titles(engine.frontmostWindowElements(2)), (std::vector<std::string>{"in focused"}));
    sim->setFrontmost(std::nullopt);
    EXPECT_EQ(titles(engine.frontmostWindowElements(1)), (std::vector<std::string>{"in focused"}));
}

TEST_F(ElementSourcesTest, FinderWindowNeedsAReadableTitle) {
    auto finder = sim->addProcess(3, "com.apple.finder", "Finder");
    auto window = finder.addWindow(control("AXWindow", CGRectMake(0, 0, 500, 500)));
    window.addChild(control("AXCheckBox", CGRectMake(10, 10, 10, 10), "file"));
    sim->setFrontmost(3);
    EXPECT_TRUE(engine.frontmostWindowElements(3).empty());  // no title at all
    window.set("AXTitle", "");
    EXPECT_EQ(engine.frontmostWindowElements(3).size(), 1u);
    window.fail("AXFrame", kAXErrorNoValue);  // unrelated attribute changes nothing
    window.failMultiple(kAXErrorCannotComplete);
    EXPECT_TRUE(engine.frontmostWindowElements(3).empty());  // the window's frame cannot be read
}

TEST_F(ElementSourcesTest, AppMenusAreTheMenuBarsTopLevelItems) {
    EXPECT_TRUE(engine.appMenuElements().empty());  // no owner
    auto app = sim->addProcess(5, "com.example.app", "Example");
    sim->setMenuBarOwner(5);
    EXPECT_TRUE(engine.appMenuElements().empty());  // no menu bar
    auto bar = app.addMenuBar(control("AXMenuBar", CGRectMake(0, 0, 1600, 24)));
    bar.addChild(control("AXMenuBarItem", CGRectMake(0, 0, 30, 24), "Apple"));
    auto file = bar.addChild(control("AXMenuBarItem", CGRectMake(30, 0, 40, 24), "File"));
    file.addChild(control("AXMenu", CGRectMake(30, 24, 200, 300), "not walked"));
    bar.addChild(control("AXMenuBarItem", CGRectMake(70, 0, 40, 24), "Edit")).failMultiple(kAXErrorCannotComplete);
    EXPECT_EQ(titles(engine.appMenuElements()), (std::vector<std::string>{"Apple", "File"}));
    bar.set("AXChildren", "not a list");
    EXPECT_TRUE(engine.appMenuElements().empty());
}

TEST_F(ElementSourcesTest, StatusItemsComeFromStatusLayerOwnersSortedByXWithTheOwnersName) {
    auto clock = sim->addProcess(10, "com.example.clock", "Clock");
    auto wifi = sim->addProcess(11, "com.example.wifi", "Wi-Fi");
    auto offscreen = sim->addProcess(12, "com.example.left", "Left");
    auto clockBar = clock.addExtrasMenuBar();
    clockBar.addChild(control("AXMenuBarItem", CGRectMake(1500, 0, 60, 24), "clock", "menu extra"));
    clockBar.addChild(control("AXMenuBarItem", CGRectMake(1400, 0, 30, 24), "second clock"));
    auto wifiBar = wifi.addExtrasMenuBar();
    wifiBar.addChild(control("AXMenuBarItem", CGRectMake(1450, 0, 30, 24), "wifi", "status"));
    wifiBar.addChild(control("AXMenuBarItem", CGRectMake(0, 0, 30, 24), "at the screen's left edge"));
    offscreen.addExtrasMenuBar().addChild(control("AXMenuBarItem", CGRectMake(100, 0, 30, 24), "never asked"));
    sim->addWindowInfo({1, 10, CGRectMake(1400, 0, 200, 24), 25});
    sim->addWindowInfo({2, 11, CGRectMake(1450, 0, 30, 24), 25});
    sim->addWindowInfo({3, 11, CGRectMake(1450, 0, 30, 24), 25});  // a second window of one owner
    sim->addWindowInfo({4, 12, CGRectMake(-30, 0, 30, 24), 25});
    sim->addWindowInfo({5, 12, CGRectMake(100, 100, 300, 300), 0});

    auto items = engine.statusItemElements(*CGWindowListCopyWindowInfo(17, 0));
    EXPECT_EQ(titles(items), (std::vector<std::string>{"second clock", "wifi", "clock"}));
    EXPECT_EQ(items[1].roleDescription(), "Wi-Fi status");
    EXPECT_EQ(items[0].roleDescription(), "Clock ");  // an empty description still gets the name

    sim->setMainScreen(std::nullopt);
    EXPECT_TRUE(engine.statusItemElements(*CGWindowListCopyWindowInfo(17, 0)).empty());
}

TEST_F(ElementSourcesTest, StatusItemsOfOneOwnerAtTheSameXKeepTheirOrder) {
    auto app = sim->addProcess(10, "com.example.pair", "Pair");
    auto bar = app.addExtrasMenuBar();
    bar.addChild(control("AXMenuBarItem", CGRectMake(500, 0, 30, 24), "first"));
    bar.addChild(control("AXMenuBarItem", CGRectMake(500, 0, 30, 25), "second"));
    bar.addChild(control("AXMenuBarItem", CGRectMake(400, 0, 30, 24), "leftmost"));
    sim->addWindowInfo({1, 10, CGRectMake(400, 0, 200, 24), 25});
    EXPECT_EQ(titles(engine.statusItemElements(*CGWindowListCopyWindowInfo(17, 0))),
              (std::vector<std::string>{"leftmost", "first", "second"}));
}

TEST_F(ElementSourcesTest, NotificationWindowsAreWalkedAndAnUnreadableOneIsSkipped) {
    EXPECT_TRUE(engine.notificationElements({}).empty());
    auto center = sim->addProcess(20, "com.apple.notificationcenterui", "Notification Center");
    auto first = center.addWindow(control("AXWindow", CGRectMake(1200, 30, 380, 80)));
    first.addChild(control("AXStaticText", CGRectMake(1210, 40, 300, 20), "first message"));
    first.addChild(control("AXButton", CGRectMake(100, 40, 30, 20), "outside its window"));
    auto broken = center.addWindow(control("AXWindow", CGRectMake(1200, 120, 380, 80)));
    broken.addChild(control("AXStaticText", CGRectMake(1210, 130, 300, 20), "unreadable window"));
    broken.failMultiple(kAXErrorCannotComplete);
    auto third = center.addWindow(control("AXWindow", CGRectMake(1200, 210, 380, 80)));
    third.addChild(control("AXStaticText", CGRectMake(1210, 220, 300, 20), "third message"));
    EXPECT_EQ(titles(engine.notificationElements({})), (std::vector<std::string>{"first message", "third message"}));
    center.fail("AXWindows", kAXErrorNoValue);
    EXPECT_TRUE(engine.notificationElements({}).empty());
}

TEST_F(ElementSourcesTest, DockGivesOneLevelOfItems) {
    EXPECT_TRUE(engine.dockElements({}).empty());
    auto dock = sim->addProcess(30, "com.apple.dock", "Dock");
    EXPECT_TRUE(engine.dockElements({}).empty());  // no visible children
    auto list = dock.addChild(control("AXList", CGRectMake(400, 940, 800, 60)));
    auto finder = list.addChild(control("AXDockItem", CGRectMake(400, 940, 60, 60), "Finder"));
    finder.addChild(control("AXStaticText", CGRectMake(400, 940, 60, 10), "badge"));
    list.addChild(control("AXDockItem", CGRectMake(460, 940, 60, 60), "Mail"));
    EXPECT_EQ(titles(engine.dockElements({})), (std::vector<std::string>{"Finder", "Mail"}));
    dock.set("AXVisibleChildren", ValueList{});
    EXPECT_TRUE(engine.dockElements({}).empty());
}

// A desktop's notification daemon and panel: applications like any other, whose windows the window
// list shows on the notification and Dock layers.
class ListedWindowSourcesTest : public ElementSourcesTest {
protected:
    ValueList windowList() { return *CGWindowListCopyWindowInfo(17, 0); }
};

TEST_F(ListedWindowSourcesTest, NotificationWindowsOfAnyApplicationAreWalkedWhenListedOnTheirLayer) {
    auto daemon = sim->addProcess(40, "notification-daemon", "notification-daemon");
    auto popup = daemon.addWindow(control("AXWindow", CGRectMake(1194, 33, 400, 86)));
    popup.addChild(control("AXStaticText", CGRectMake(1272, 55, 266, 19), "Hello summary"));
    popup.addChild(control("AXButton", CGRectMake(1548, 45, 44, 34), "close"));
    auto settings = daemon.addWindow(control("AXWindow", CGRectMake(200, 200, 400, 300)));
    settings.addChild(control("AXButton", CGRectMake(210, 210, 40, 20), "in an unlisted window"));
    EXPECT_TRUE(engine.notificationElements(windowList()).empty());  // nothing listed

    sim->addWindowInfo({7, 40, CGRectMake(1194, 33, 400, 86), kNotificationWindowLayer});
    sim->addWindowInfo({8, 40, CGRectMake(200, 200, 400, 300), 0});
    sim->addWindowInfo({9, 41, CGRectMake(0, 0, 300, 80), kNotificationWindowLayer});  // not on the bus
    EXPECT_EQ(titles(engine.notificationElements(windowList())), (std::vector<std::string>{"Hello summary", "close"}));
}

TEST_F(ListedWindowSourcesTest, DockWindowsOnTheDockLayerAreWalkedAndTopPanelsAreNot) {
    auto panel = sim->addProcess(50, "xfce4-panel", "xfce4-panel");
    auto top = panel.addWindow(control("AXWindow", CGRectMake(0, 0, 1600, 27)));
    top.addChild(control("AXButton", CGRectMake(0, 0, 100, 27), "Applications"));
    auto bottom = panel.addWindow(control("AXWindow", CGRectMake(647, 951, 306, 49)));
    auto launchers = bottom.addChild(control("AXGroup", CGRectMake(648, 952, 304, 48)));
    launchers.addChild(control("AXCheckBox", CGRectMake(648, 952, 48, 48), "Show Desktop"));
    launchers.addChild(control("AXButton", CGRectMake(904, 952, 48, 48), "Directory Menu"));
    sim->addWindowInfo({1, 50, CGRectMake(0, 0, 1600, 27), kCGStatusWindowLevel});
    EXPECT_TRUE(engine.dockElements(windowList()).empty());

    sim->addWindowInfo({2, 50, CGRectMake(647, 951, 306, 49), kCGDockWindowLevel});
    EXPECT_EQ(titles(engine.dockElements(windowList())), (std::vector<std::string>{"Show Desktop", "Directory Menu"}));
}

}  // namespace
}  // namespace swisky
