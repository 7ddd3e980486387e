#include <gtest/gtest.h>

#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>

#include "DesktopTestSupport.h"
#include "core/Settings.h"
#include "core/StatusBarController.h"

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

TEST(StatusBarDesktopTest, TheTrayIconOpensTheMenuWithTheFrontmostApplicationNamed) {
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

    ASSERT_TRUE(runTool("xdotool", {"mousemove", std::to_string(where.center().x()), std::to_string(where.center().y()),
                                    "click", "3"}));
    ASSERT_TRUE(waitUntil([&] { return controller.menu()->isVisible(); }, 5));
    auto report = controller.menu()->actions()[2]->text();
    EXPECT_TRUE(report.startsWith("Not working on \"")) << report.toStdString();
    EXPECT_FALSE(report.contains(QString::fromUtf8("\U0001F605"))) << "retitled for the frontmost application";
    saveScreenshot("status-menu");
    runTool("xdotool", {"key", "Escape"});
    EXPECT_TRUE(waitUntil([&] { return !controller.menu()->isVisible(); }, 3));

    // Hidden by the setting, it leaves the tray.
    Settings::hideMenuBarIcon().set(true);
    controller.applyMenuBarIconSettings();
    EXPECT_FALSE(icon.isVisible());
    Settings::hideMenuBarIcon().set(false);
}

}  // namespace
}  // namespace swisky::desktop
