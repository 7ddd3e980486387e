#include <gtest/gtest.h>

#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>

#include "DesktopTestSupport.h"
#include "SystemTray.h"
#include "storedsettings/Settings.h"
#include "core/StatusBarController.h"
#include "engine/SearchEngine.h"
#include "platform/Workspace.h"

namespace swisky::desktop {
namespace {

TEST(StatusBarDesktopTest, TheTrayIconShowsInTheTrayAndItsMenuNamesTheFrontmostApplication) {
    if (!runTool("which", {"trayer"})) GTEST_SKIP() << "no system tray program (trayer) installed";
    SampleApp& app = SampleApp::shared();
    ASSERT_TRUE(app.activate());
    SystemTray tray;
    ASSERT_TRUE(tray.started());
    ASSERT_TRUE(waitUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 5s));

    StatusBarController controller;
    QSystemTrayIcon& icon = *controller.statusItem();
    // Embedded once the tray has placed it (at the top right, away from the origin).
    ASSERT_TRUE(waitUntil([&] { return icon.isVisible() && icon.geometry().x() > 0; }, 5s));
    QRect where = icon.geometry();

    saveScreenshot("status-icon");
    EXPECT_TRUE(where.intersects(QRect(0, 0, 1600, 40))) << "in the tray at the top of the screen";

    // The menu pops up at the icon, retitled for the real frontmost application, and goes with Escape as a
    // user leaves it. Our popup must not leave us the frontmost application, nor the sample unreadable.
    QMenu& menu = *controller.menu();
    menu.popup(where.bottomLeft());
    ASSERT_TRUE(waitUntil([&] { return menu.isVisible(); }, 5s));
    runEventsFor(kDrawTime);
    saveScreenshot("status-menu");
    EXPECT_EQ(menu.actions()[2]->text(), "Not working on \"Swisky-Sample\"?");
    ASSERT_TRUE(runTool("xdotool", {"key", "Escape"}));
    ASSERT_TRUE(waitUntil([&] { return !menu.isVisible(); }, 5s));

    auto frontmost = NSWorkspace::frontmostApplication();
    ASSERT_TRUE(frontmost);
    EXPECT_EQ(frontmost->processIdentifier, app.pid());
    auto elements = gatherOffMainThread([&] { return SearchEngine{}.gatherAllElements(app.pid()); }, 10s);
    ASSERT_TRUE(elements) << "the gathering after the menu did not come back";
    EXPECT_TRUE(findTitled(*elements, AccessibilityElementRole::button, "Save")) << elements->size() << " elements";

    // Hidden by the setting, it leaves the tray.
    Settings::hideMenuBarIcon().set(true);
    controller.applyMenuBarIconSettings();
    EXPECT_FALSE(icon.isVisible());
    Settings::hideMenuBarIcon().set(false);
}

}  // namespace
}  // namespace swisky::desktop
