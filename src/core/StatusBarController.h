#pragma once

#include <QObject>

#include <memory>
#include <optional>
#include <string>

#include "core/ReportAddresses.h"
#include "foundation/Setting.h"

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace swisky {

// The menu-bar icon is a tray icon (a StatusNotifierItem where the desktop has a host for them,
// an XEmbed icon otherwise) with Swisky's menu: settings, a problem report about the frontmost
// application, the version, update checks and quit. Made once, when the core starts. Main thread.
class StatusBarController : public QObject {
    Q_OBJECT
public:
    // Behaviours of the status item.
    enum class Behavior { none = 0, removalAllowed = 2 };

    StatusBarController();
    ~StatusBarController() override;

    Setting<bool> hideMenuBarIcon;
    Setting<bool> allowTemporaryHidingOfMenuBarIcon;

    QSystemTrayIcon* statusItem() const { return statusItem_.get(); }
    QMenu* menu() const { return menu_.get(); }
    Behavior behavior() const { return behavior_; }

    // Visibility and behaviour from the two settings; run again when they change.
    void applyMenuBarIconSettings();

    // Runs before each opening of the menu.
    void menuNeedsUpdate(QMenu* menu);

    // The menu's actions.
    void settings();
    void checkForUpdates();
    void dropAnIssueOnGitHub();
    void reportByEmail();
    void quit();

    // The report item's title, and its two items, for the frontmost application.
    void updateNotWorkingOnItem(QMenu* menu);
    static std::optional<std::string> percentEncodedFrontmostAppName();
    static void openReportURL(const ReportAddress& address);

private:
    void setUpStatusItem();
    void setUpMenu();
    void popUpMenu();

    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> statusItem_;
    Behavior behavior_ = Behavior::none;
};

}  // namespace swisky
