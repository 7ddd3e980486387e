#include <gtest/gtest.h>

#include <QString>

#include <new>

#include "engine/SearchEngine.h"
#include "platform/Platform.h"
#include "foundation/UserDefaults.h"
#include "support/ElementRecords.h"
#include "support/SimTest.h"

namespace swisky {
namespace {

using testing::titles;

class GatheringTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
        sim->loadFixture(QString(SWISKY_FIXTURES_DIR) + "/GatheringDesktop.json");
    }
    SearchEngine engine;
};

TEST_F(GatheringTest, WholeDesktopIsMergedInTheFixedSourceOrder) {
    engine.searchIncludesDock = true;
    auto elements = engine.gatherAllElements(101);
    EXPECT_EQ(titles(elements), (std::vector<std::string>{
                                    "System", "File",             // app menus
                                    "80%", "12:00",               // status items, by x
                                    "message",                    // notifications
                                    "Files", "Mail",              // Dock
                                    "tab", "reload", "File",      // front window: no traffic lights,
                                    "cell", "notes"}));           // no address field, no menu copy
    // The menu item found again in the window keeps the menu source's place and texts.
    EXPECT_EQ(std::count_if(elements.begin(), elements.end(),
                            [](const auto& e) { return e.title() == "File copy in the window"; }),
              0);
    // The text area takes its scroll area's frame; the clock item its owner's name.
    auto notes = std::find_if(elements.begin(), elements.end(), [](const auto& e) { return e.title() == "notes"; });
    EXPECT_EQ(notes->size(), (CGSize{1000, 300}));
    EXPECT_EQ(elements[3].roleDescription(), "Clock status item");
}

// The desktop, except that reading an application's menu bar throws (as running out of memory on
// an application's huge reply would).
class MenuBarThrows final : public AccessibilityBackend {
public:
    explicit MenuBarThrows(std::shared_ptr<AccessibilityBackend> desktop) : desktop_(std::move(desktop)) {}
    bool isProcessTrusted() override { return desktop_->isProcessTrusted(); }
    void promptForTrust() override {}
    AXUIElementRef systemWideElement() override { return desktop_->systemWideElement(); }
    AXUIElementRef applicationElement(pid_t pid) override { return desktop_->applicationElement(pid); }
    AXError copyAttributeValue(const AXUIElementRef& element, std::string_view attribute, Value& value) override {
        if (attribute == "AXMenuBar") throw std::bad_alloc();
        return desktop_->copyAttributeValue(element, attribute, value);
    }
    AXError copyParameterizedAttributeValue(const AXUIElementRef& element, std::string_view attribute,
                                            const Value& parameter, Value& value) override {
        return desktop_->copyParameterizedAttributeValue(element, attribute, parameter, value);
    }
    AXError setAttributeValue(const AXUIElementRef& element, std::string_view attribute, const Value& value) override {
        return desktop_->setAttributeValue(element, attribute, value);
    }
    AXError performAction(const AXUIElementRef& element, std::string_view action) override {
        return desktop_->performAction(element, action);
    }
    AXError elementAtPosition(const AXUIElementRef& element, float x, float y, AXUIElementRef& result) override {
        return desktop_->elementAtPosition(element, x, y, result);
    }
    AXError pidOf(const AXUIElementRef& element, pid_t& pid) override { return desktop_->pidOf(element, pid); }
    AXError windowOf(const AXUIElementRef& element, CGWindowID& window) override {
        return desktop_->windowOf(element, window);
    }

private:
    std::shared_ptr<AccessibilityBackend> desktop_;
};

TEST_F(GatheringTest, AFailingSourceGivesNothingAndTheOthersStillCount) {
    engine.searchIncludesDock = true;
    auto backends = Platform::current().backends();
    backends.accessibility = std::make_shared<MenuBarThrows>(backends.accessibility);
    Platform::install(backends);
    AccessibilityElementSet elements;
    ASSERT_NO_THROW(elements = engine.gatherAllElements(101));
    // No app menus: the window's copy of the File menu item is no longer a duplicate.
    EXPECT_EQ(titles(elements), (std::vector<std::string>{"80%", "12:00", "message", "Files", "Mail", "tab", "reload",
                                                          "File", "File copy in the window", "cell", "notes"}));
}

TEST_F(GatheringTest, SettingsChooseSourcesAndFilters) {
    engine.searchIncludesAppMenus = false;
    engine.searchIncludesStatusItems = false;
    engine.searchIncludesNotifications = false;
    engine.searchIncludesTrafficLightButtons = true;
    engine.ignoreSafariTabsAndURLs = true;
    EXPECT_EQ(titles(engine.gatherAllElements(101)),
              (std::vector<std::string>{"close", "zoom", "reload", "File", "File copy in the window", "cell", "notes"}));
}

// On Linux the menu bar is part of the application's window, and there is no menu-bar layer without
// a top panel: the switch still decides whether the menu bar, its menus and an open menu's items are
// searched.
TEST_F(GatheringTest, TheAppMenusSwitchGovernsTheMenuBarInsideTheWindow) {
    using testing::control;
    auto app = sim->addProcess(501, "gedit", "Text Editor");
    auto window = app.addWindow(control("AXWindow", CGRectMake(0, 0, 800, 600)));
    auto bar = window.addChild(control("AXMenuBar", CGRectMake(0, 0, 800, 25), "menu bar"));
    auto file = bar.addChild(control("AXMenuBarItem", CGRectMake(0, 0, 40, 25), "File"));
    auto menu = file.addChild(control("AXMenu", CGRectMake(0, 25, 120, 60), "?"));
    menu.addChild(control("AXMenuItem", CGRectMake(0, 25, 120, 30), "Save As"));
    bar.addChild(control("AXMenuBarItem", CGRectMake(40, 0, 40, 25), "Edit"));
    window.addChild(control("AXButton", CGRectMake(10, 100, 80, 30), "OK"));
    sim->setWindowList(ValueList{Value{ValueDict{{kCGWindowLayer, 0}, {kCGWindowOwnerPID, 501}}}});
    engine.searchIncludesNotifications = false;

    EXPECT_EQ(titles(engine.gatherAllElements(501)),
              (std::vector<std::string>{"menu bar", "File", "?", "Save As", "Edit", "OK"}));
    engine.searchIncludesAppMenus = false;
    EXPECT_EQ(titles(engine.gatherAllElements(501)), (std::vector<std::string>{"OK"}));
}

TEST_F(GatheringTest, WithoutStatusLayerOrDockWindowsThoseSourcesAreNotRead) {
    engine.searchIncludesDock = true;
    sim->setWindowList(ValueList{Value{ValueDict{{kCGWindowLayer, 0}, {kCGWindowOwnerPID, 101}}}});
    auto elements = titles(engine.gatherAllElements(-1));
    EXPECT_EQ(elements, (std::vector<std::string>{"message"}));  // notifications need no window
}

TEST_F(GatheringTest, ADockWindowOnTheDockLayerCountsAsTheDockShown) {
    auto panel = sim->addProcess(60, "xfce4-panel", "xfce4-panel");
    panel.addWindow(testing::control("AXWindow", CGRectMake(600, 950, 400, 50)))
        .addChild(testing::control("AXButton", CGRectMake(610, 955, 40, 40), "launcher"));
    sim->setWindowList(ValueList{Value{ValueDict{{kCGWindowLayer, kCGDockWindowLevel},
                                                 {kCGWindowOwnerPID, 60},
                                                 {kCGWindowBounds, windowBoundsDictionary(CGRectMake(600, 950, 400, 50))}}}});
    EXPECT_EQ(titles(engine.gatherAllElements(-1)), (std::vector<std::string>{"message"}));  // the Dock switch is off
    engine.searchIncludesDock = true;
    // The Dock application's items, then the dock window's.
    EXPECT_EQ(titles(engine.gatherAllElements(-1)), (std::vector<std::string>{"message", "Files", "Mail", "launcher"}));
}

TEST_F(GatheringTest, AnUnreadableWindowListGathersNothing) {
    sim->setWindowListUnreadable();
    EXPECT_TRUE(engine.gatherAllElements(101).empty());
}

TEST(AnyWindowMatches, NeedsADictionaryAsFirstMatch) {
    ValueList windows{Value{ValueDict{{kCGWindowLayer, 25}}}};
    EXPECT_TRUE(SearchEngine::anyWindowMatches(windows, "kCGWindowLayer = 25"));
    EXPECT_FALSE(SearchEngine::anyWindowMatches(windows, "kCGWindowOwnerName = \"Dock\""));
    EXPECT_FALSE(SearchEngine::anyWindowMatches(windows, "kCGWindowLayer = "));
}

}  // namespace
}  // namespace swisky
