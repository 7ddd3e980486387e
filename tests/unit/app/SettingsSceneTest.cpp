#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>

#include "app/AppCommands.h"
#include "app/SettingsScene.h"
#include "core/AppCore.h"
#include "core/OpenSettingsWindow.h"
#include "core/StatusBarController.h"
#include "platform/ApplicationActions.h"
#include "settings/SettingsView.h"
#include "support/SimCoreTest.h"

namespace swisky {
namespace {

class SettingsSceneTest : public SimCoreTest {
protected:
    void TearDown() override {
        AppCore::shared().statusBarController.reset();
        SimCoreTest::TearDown();
    }
};

TEST_F(SettingsSceneTest, OpenSettingsWindowShowsTheOneSettingsWindow) {
    SettingsScene scene;
    EXPECT_EQ(scene.window(), nullptr);
    openSettingsWindow();
    ASSERT_NE(scene.window(), nullptr);
    EXPECT_TRUE(scene.window()->isVisible());
    auto* first = scene.window();
    scene.window()->close();
    EXPECT_FALSE(scene.window()->isVisible());
    openSettingsWindow();
    EXPECT_EQ(scene.window(), first);
    EXPECT_TRUE(scene.window()->isVisible());
}

// Opened in the middle of the screen, and a taller pane never pushes the window off its bottom.
TEST_F(SettingsSceneTest, TheWindowOpensInTheMiddleAndStaysWholeOnTheScreen) {
    SettingsScene scene;
    openSettingsWindow();
    SettingsView* window = scene.window();
    ASSERT_NE(window, nullptr);
    const QRect area = window->screen()->availableGeometry();
    EXPECT_LE((window->frameGeometry().center() - area.center()).manhattanLength(), 2);
    for (int i = 0; i < window->tabs()->count(); ++i) {
        SCOPED_TRACE(i);
        window->tabs()->setCurrentIndex(i);
        if (window->frameGeometry().height() <= area.height()) {
            EXPECT_TRUE(area.contains(window->frameGeometry()));
        }
    }
}

// The settings window closes with Ctrl+W and quits Swisky with Ctrl+Q, as every window of the
// desktop does; where a command menu binds the key already (before macOS 13: Close), it keeps it.
TEST_F(SettingsSceneTest, TheWindowHasTheDesktopsCloseAndQuit) {
    auto titles = [](const std::vector<CommandItem>& items) {
        std::vector<std::string> all;
        for (const auto& item : items) all.push_back(item.title + " " + item.keyEquivalent);
        return all;
    };
    EXPECT_EQ(titles(windowCommands(appCommands(13))), (std::vector<std::string>{"Close w", "Quit Swisky q"}));
    EXPECT_EQ(titles(windowCommands(appCommands(12))), (std::vector<std::string>{"Quit Swisky q"}));

    SettingsScene scene;
    openSettingsWindow();
    ASSERT_NE(scene.window(), nullptr);
    auto actionFor = [&](QKeySequence keys) -> QAction* {
        for (QAction* action : scene.window()->actions())
            if (action->shortcut() == keys) return action;
        return nullptr;
    };
    QAction* close = actionFor(QKeySequence(Qt::CTRL | Qt::Key_W));
    QAction* quit = actionFor(QKeySequence(Qt::CTRL | Qt::Key_Q));
    ASSERT_TRUE(close && quit);
    EXPECT_EQ(quit->shortcutContext(), Qt::WindowShortcut) << "Ctrl+Q in The Input is swallowed, not a quit";
    QApplication::setActiveWindow(scene.window());  // a window's shortcut acts while it is the active one
    close->trigger();
    EXPECT_FALSE(scene.window()->isVisible());
    quit->trigger();
    EXPECT_EQ(sim->terminateSelfCount(), 1);
}

TEST_F(SettingsSceneTest, AGoneSceneNoLongerAnswers) {
    { SettingsScene scene; }
    EXPECT_FALSE(NSApplication::sendAction(showSettingsWindowAction()));
}

std::vector<std::pair<std::string, std::vector<std::string>>> titles(const std::vector<CommandMenu>& menus) {
    std::vector<std::pair<std::string, std::vector<std::string>>> all;
    for (const auto& menu : menus) {
        all.push_back({menu.title, {}});
        for (const auto& item : menu.items) all.back().second.push_back(item.title + " " + item.keyEquivalent);
    }
    return all;
}

TEST_F(SettingsSceneTest, CommandMenusAreEmptyFromVersion13OnAndHoldSixItemsBefore) {
    using Menus = std::vector<std::pair<std::string, std::vector<std::string>>>;
    EXPECT_EQ(titles(appCommands(13)), (Menus{{"Swisky", {}}, {"File", {}}, {"Edit", {}}}));
    EXPECT_EQ(titles(appCommands(12)),
              (Menus{{"Swisky", {"Settings... ,"}},
                     {"File", {"Close w"}},
                     {"Edit", {"Cut x", "Copy c", "Paste v", "Select All a"}}}));
    // The sim follows a recent system, like the Linux backend.
    SettingsScene scene;
    EXPECT_EQ(titles(scene.commands()), titles(appCommands(13)));
}

TEST_F(SettingsSceneTest, BeforeVersion13TheItemsActThroughTheirKeys) {
    sim->setSystemMajorVersion(12);
    SettingsScene scene;
    openSettingsWindow();
    std::vector<std::string> keys;
    for (auto* action : scene.window()->actions()) keys.push_back(action->shortcut().toString().toStdString());
    // The six items, then the window's own Quit (its Close is the File menu's).
    EXPECT_EQ(keys, (std::vector<std::string>{"Ctrl+,", "Ctrl+W", "Ctrl+X", "Ctrl+C", "Ctrl+V", "Ctrl+A", "Ctrl+Q"}));
}

// Before version 13 the Settings item opens the window again once it has been closed (hidden).
TEST_F(SettingsSceneTest, TheSettingsItemOpensAHiddenSettingsWindow) {
    sim->setSystemMajorVersion(12);
    AppCore::shared().statusBarController = std::make_shared<StatusBarController>();
    SettingsScene scene;
    openSettingsWindow();
    ASSERT_NE(scene.window(), nullptr);
    scene.window()->close();
    ASSERT_FALSE(scene.window()->isVisible());
    auto actions = scene.window()->actions();
    auto item = std::find_if(actions.begin(), actions.end(), [](QAction* a) { return a->text() == "Settings..."; });
    ASSERT_NE(item, actions.end());
    (*item)->trigger();
    EXPECT_TRUE(scene.window()->isVisible());
}

TEST_F(SettingsSceneTest, SettingsFromTheMenuWaitsForTheStatusBarController) {
    SettingsScene scene;
    openSettingsFromMenu();
    EXPECT_EQ(scene.window(), nullptr);
    AppCore::shared().statusBarController = std::make_shared<StatusBarController>();
    openSettingsFromMenu();
    ASSERT_NE(scene.window(), nullptr);
    EXPECT_TRUE(scene.window()->isVisible());
}

TEST_F(SettingsSceneTest, CloseHidesTheApplicationEvenWithoutAKeyWindow) {
    const int before = sim->hideSelfCount();
    closeKeyWindow();
    EXPECT_EQ(sim->hideSelfCount(), before + 1);
}

TEST_F(SettingsSceneTest, EditActionsReachTheFocusedFieldAndOthersAreDropped) {
    QLineEdit field;
    field.setText("hello");
    field.show();
    field.activateWindow();
    field.setFocus();
    QApplication::processEvents();
    if (QApplication::focusWidget() != &field) GTEST_SKIP() << "no focus offscreen";
    sendEditAction("selectAll:");
    EXPECT_EQ(field.selectedText().toStdString(), "hello");
    sendEditAction("frobnicate:");
}

}  // namespace
}  // namespace swisky
