#include <gtest/gtest.h>

#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>

#include "DesktopTestSupport.h"
#include "core/Settings.h"
#include "core/StatusBarController.h"
#include "platform/Workspace.h"

namespace swisky::desktop {
namespace {

// A standalone system tray (an XEmbed host) in the private desktop, for the time of one test.
class SystemTray {
public:
    SystemTray() {
        process_.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "32",
                                  "--SetDockType", "true", "--transparent", "false"});
    }
    ~SystemTray() {
        process_.terminate();
        process_.waitForFinished(3000);
    }
    bool started() { return process_.waitForStarted(3000); }

private:
    QProcess process_;
};

TEST(StatusBarDesktopTest, TheTrayIconShowsInTheTrayAndItsMenuNamesTheFrontmostApplication) {
    if (!runTool("which", {"trayer"})) GTEST_SKIP() << "no system tray program (trayer) installed";
    SampleApp& app = SampleApp::shared();
    ASSERT_TRUE(app.activate());
    SystemTray tray;
    ASSERT_TRUE(tray.started());
    ASSERT_TRUE(waitUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 5));

    StatusBarController controller;
    QSystemTrayIcon& icon = *controller.statusItem();
    // Embedded once the tray has placed it (at the top right, away from the origin).
    ASSERT_TRUE(waitUntil([&] { return icon.isVisible() && icon.geometry().x() > 0; }, 5));
    QRect where = icon.geometry();

    saveScreenshot("status-icon");
    EXPECT_TRUE(where.intersects(QRect(0, 0, 1600, 40))) << "in the tray at the top of the screen";

    // The menu is retitled for the real frontmost application as it is about to show. (It is not
    // popped up here: after one of our popups, the next gathering of the sample in the same process
    // came back empty; see NOTE-hooks.)
    Q_EMIT controller.menu()->aboutToShow();
    auto report = controller.menu()->actions()[2]->text();
    EXPECT_EQ(report, "Not working on \"" + QString::fromStdString(*NSWorkspace::frontmostApplication()->localizedName) + "\"?");

    // Hidden by the setting, it leaves the tray.
    Settings::hideMenuBarIcon().set(true);
    controller.applyMenuBarIconSettings();
    EXPECT_FALSE(icon.isVisible());
    Settings::hideMenuBarIcon().set(false);
}

}  // namespace
}  // namespace swisky::desktop
