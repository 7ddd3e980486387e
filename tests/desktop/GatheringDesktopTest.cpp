#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <future>

#include <QProcess>
#include <QTemporaryDir>

#include "DesktopPanels.h"
#include "DesktopTestSupport.h"
#include "engine/SearchEngine.h"
#include "foundation/UserDefaults.h"
#include "platform/WindowList.h"
#include "platform/Workspace.h"

namespace swisky::desktop {
namespace {

using Role = AccessibilityElementRole;

class GatheringDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
        ASSERT_TRUE(SampleApp::shared().activate());
    }
};

TEST_F(GatheringDesktopTest, FrontWindowSourceGivesTheSamplesControlsWhereTheyAre) {
    auto& app = SampleApp::shared();
    auto elements = gatherOffMainThread([&] { return AXEngine2{}.frontmostWindowElements(app.pid()); }, 10s);
    ASSERT_TRUE(elements);
    struct Expected {
        Role role;
        const char* title;
        const char* label;  // the sample's name for the control's frame
    };
    const Expected expected[] = {
        {Role::button, "Save", "Save"},
        {Role::button, "Open", "Open"},
        {Role::checkBox, "Remember Me", "Remember Me"},
        {Role::radioButton, "Medium", "Medium"},
        {Role::link, "Swisky Website", "Swisky Website"},
        {Role::textField, "Hello Swisky", "Name"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.title);
        const auto* element = findTitled(*elements, e.role, e.title);
        ASSERT_NE(element, nullptr);
        auto frame = app.frameOf(e.label);
        ASSERT_TRUE(frame);
        EXPECT_NEAR(element->position().x, frame->minX(), 2);
        EXPECT_NEAR(element->position().y, frame->minY(), 2);
        EXPECT_NEAR(element->size().width, frame->width(), 2);
        EXPECT_NEAR(element->size().height, frame->height(), 2);
    }
    // The notes are one text area; no layout container is ever a target.
    EXPECT_TRUE(std::any_of(elements->begin(), elements->end(),
                            [](const auto& e) { return e.role() == Role::textArea; }));
    for (const auto& element : *elements) EXPECT_NE(element.role(), Role::window);
}

TEST_F(GatheringDesktopTest, MenuBarSourceGivesTheMenusOfTheFrontApplication) {
    auto menus = gatherOffMainThread([] { return AXEngine2{}.appMenuElements(); }, 10s);
    ASSERT_TRUE(menus);
    std::vector<std::string> titles;
    for (const auto& menu : *menus) titles.push_back(menu.title().value_or("?"));
    EXPECT_EQ(titles, (std::vector<std::string>{"File", "Edit"}));
}

// A GTK application's menu bar is part of its window. The App Menus switch decides whether it is
// searched, with or without a top panel standing for the menu-bar layer: off, neither the bar nor
// its menus come back; on, its menus do, and the rest of the window is the same either way.
TEST_F(GatheringDesktopTest, TheAppMenusSwitchGovernsTheMenuBarInTheWindow) {
    auto& app = SampleApp::shared();
    auto menusOf = [](const AccessibilityElementSet& elements) {
        std::vector<std::string> found;
        for (const auto& element : elements)
            if (element.role() == Role::menuBarItem || element.roleDescription() == "menu bar" ||
                element.roleDescription() == "menu item")
                found.push_back(element.roleDescription() + " " + element.title().value_or("?"));
        return found;
    };
    auto othersOf = [](const AccessibilityElementSet& elements) {
        std::size_t count = 0;
        for (const auto& element : elements)
            count += element.role() != Role::menuBarItem && element.roleDescription() != "menu bar";
        return count;
    };
    for (bool withTopPanel : {false, true}) {
        SCOPED_TRACE(withTopPanel ? "with a top panel" : "without a top panel");
        QProcess panel;
        if (withTopPanel) {
            panel.start("/usr/bin/python3", {QString(SWISKY_DESKTOP_DIR) + "/top_panel.py"});
            ASSERT_TRUE(panel.waitForStarted(5000));
            ASSERT_TRUE(waitUntil([] { return windowListShowsLayer(25); }, 10s)) << "the top panel is listed";
            ASSERT_TRUE(app.activate());
        }
        SearchEngine engine;
        engine.searchIncludesAppMenus = true;
        auto on = gatherAllElementsOf(app.pid(), 10s);
        engine.searchIncludesAppMenus = false;
        auto off = gatherAllElementsOf(app.pid(), 10s);
        stopProcess(panel);
        ASSERT_TRUE(on && off);
        SCOPED_TRACE(describe(*on));
        // The menu source, read only with a panel, puts the bar's menus first.
        const std::vector<std::string> windowOrder{"menu bar ", "menu File", "menu Edit"};
        const std::vector<std::string> menuSourceFirst{"menu File", "menu Edit", "menu bar "};
        EXPECT_EQ(menusOf(*on), withTopPanel ? menuSourceFirst : windowOrder);
        EXPECT_EQ(menusOf(*off), std::vector<std::string>{});
        EXPECT_EQ(othersOf(*off), othersOf(*on)) << describe(*off);
        EXPECT_GT(othersOf(*off), 10u);
        EXPECT_NE(findTitled(*off, Role::button, "Save"), nullptr);
    }
}

// A stopped application must not hold an opening: its window gives nothing within the deadline,
// while the menus of the application in front still come back. A top panel stands for the menu-bar
// layer, without which menus are not gathered.
TEST_F(GatheringDesktopTest, AStoppedApplicationDoesNotStallTheGathering) {
    auto& stopped = SampleApp::shared();
    QTemporaryDir directory;
    QProcess panel;
    panel.start("/usr/bin/python3", {QString(SWISKY_DESKTOP_DIR) + "/top_panel.py"});
    ASSERT_TRUE(panel.waitForStarted(5000));
    QProcess front;
    front.start("/usr/bin/python3", {QString(SWISKY_DESKTOP_DIR) + "/sample_app.py", directory.path() + "/log"});
    ASSERT_TRUE(front.waitForStarted(5000));
    const pid_t frontPid = static_cast<pid_t>(front.processId());
    ASSERT_TRUE(waitUntil([&] {
        auto frontmost = NSWorkspace::frontmostApplication();
        return frontmost && frontmost->processIdentifier == frontPid;
    }, 20s));
    ASSERT_TRUE(waitUntil([] {
        auto windows = CGWindowListCopyWindowInfo(kCGWindowListOptionOnScreenOnly, 0);
        return windows && SearchEngine::anyWindowMatches(*windows, "kCGWindowLayer = 25");
    }, 10s)) << "the top panel is on the status layer";
    ASSERT_TRUE(waitUntil([&] { return isFrontmostOnTheBus(frontPid); }, 10s)) << "its window on the accessibility bus";

    ::kill(stopped.pid(), SIGSTOP);
    auto started = std::chrono::steady_clock::now();
    auto elements = gatherOffMainThread([&] { return SearchEngine{}.gatherAllElements(stopped.pid()); }, 10s);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ::kill(stopped.pid(), SIGCONT);
    for (QProcess* process : {&front, &panel}) {
        process->terminate();
        process->waitForFinished(3000);
    }

    ASSERT_TRUE(elements) << "the gathering never came back";
    EXPECT_LT(seconds, 3.0);
    EXPECT_NE(findTitled(*elements, Role::menuBarItem, "File"), nullptr) << "the front application's menus";
    EXPECT_EQ(findTitled(*elements, Role::button, "Save"), nullptr) << "nothing of the stopped window";
    EXPECT_TRUE(stopped.activate());
}

}  // namespace
}  // namespace swisky::desktop
