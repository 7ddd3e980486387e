#include "core/StatusBarController.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "core/AppCore.h"
#include "core/MenuKeyEquivalents.h"
#include "core/OpenSettingsWindow.h"
#include "storedsettings/Settings.h"
#include "core/UpdaterController.h"
#include "platform/Workspace.h"

namespace swisky {

namespace {

const QString kSweatSmile = QString::fromUtf8("\U0001F605\uFE0F");
const QString kWarningSign = QString::fromUtf8("\u26A0\uFE0F");

// A menu reads '&' as the mark of a mnemonic; doubled, it shows as itself.
QString notWorkingOnTitle(QString name) { return "Not working on \"" + name.replace('&', "&&") + "\"?"; }

// Three gusts of wind, drawn in the palette's text colour so that it shows on light and dark panels.
QIcon windIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 24.0, size / 24.0);
        painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 2, Qt::SolidLine, Qt::RoundCap));
        QPainterPath gusts;
        gusts.moveTo(3, 8);
        gusts.lineTo(15, 8);
        gusts.arcTo(13, 3, 5, 5, -90, 270);
        gusts.moveTo(3, 13);
        gusts.lineTo(19, 13);
        gusts.arcTo(17, 8, 5, 5, -90, 270);
        gusts.moveTo(3, 18);
        gusts.lineTo(12, 18);
        gusts.arcTo(10, 18, 5, 5, 90, -270);
        painter.drawPath(gusts);
        icon.addPixmap(pixmap);
    }
    return icon;
}

QAction* addItem(QMenu& menu, const QString& title, const QKeySequence& key) {
    auto* item = menu.addAction(title);
    item->setShortcut(key);
    item->setShortcutVisibleInContextMenu(true);
    return item;
}

}  // namespace

StatusBarController::StatusBarController()
    : hideMenuBarIcon(Settings::hideMenuBarIcon()),
      allowTemporaryHidingOfMenuBarIcon(Settings::allowTemporaryHidingOfMenuBarIcon()) {
    setUpStatusItem();
    setUpMenu();
}

StatusBarController::~StatusBarController() = default;

// Trays know no accessibility label or help of their own: the tooltip carries the name and the help.
void StatusBarController::setUpStatusItem() {
    statusItem_ = std::make_unique<QSystemTrayIcon>(windIcon());
    statusItem_->setToolTip("Swisky\naccess Ss' " + QString::fromStdString(settingsWord()) + " here");
    // A click on the icon opens its menu, as a right click does: the menu is all the icon offers.
    connect(statusItem_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) popUpMenu();
    });
    applyMenuBarIconSettings();
}

// Trays have no way for the user to drag an icon out, so the behaviour is kept but changes nothing.
void StatusBarController::applyMenuBarIconSettings() {
    statusItem_->setVisible(!hideMenuBarIcon.get());
    behavior_ = allowTemporaryHidingOfMenuBarIcon.get() ? Behavior::removalAllowed : Behavior::none;
}

void StatusBarController::setUpMenu() {
    menu_ = std::make_unique<QMenu>();
    auto& menu = *menu_;
    connect(addItem(menu, QString::fromStdString(settingsWord()) + "...", QKeySequence(Qt::CTRL | Qt::Key_Comma)),
            &QAction::triggered, this, &StatusBarController::settings);
    menu.addSeparator();

    auto* report = menu.addMenu(notWorkingOnTitle(kSweatSmile));
    for (int i = 0; i < 2; ++i) report->addAction(kSweatSmile)->setEnabled(false);
    menu.addSeparator();

    auto version = NSApplication::shortVersionString();
    menu.addAction("Swisky " + (version ? QString::fromStdString(*version) : kWarningSign))->setEnabled(false);
    connect(addItem(menu, "Check for Updates...", QKeySequence(Qt::CTRL | Qt::Key_U)), &QAction::triggered, this,
            &StatusBarController::checkForUpdates);
    menu.addSeparator();
    connect(addItem(menu, "Quit", QKeySequence(Qt::CTRL | Qt::Key_Q)), &QAction::triggered, this,
            &StatusBarController::quit);

    connect(&menu, &QMenu::aboutToShow, this, [this] { menuNeedsUpdate(menu_.get()); });
    actOnKeyEquivalents(menu);
    statusItem_->setContextMenu(&menu);
}

// Below the icon where the tray tells where it is, else at the pointer.
void StatusBarController::popUpMenu() {
    if (!menu_ || menu_->isVisible()) return;
    const QRect icon = statusItem_->geometry();
    menu_->popup(icon.isValid() ? icon.bottomLeft() : QCursor::pos());
}

void StatusBarController::menuNeedsUpdate(QMenu* menu) { updateNotWorkingOnItem(menu); }

void StatusBarController::updateNotWorkingOnItem(QMenu* menu) {
    auto items = menu->actions();
    if (items.size() <= 2) return;
    auto* item = items[2];
    auto app = NSWorkspace::frontmostApplication();
    if (!app || !app->localizedName) return;
    item->setText(notWorkingOnTitle(QString::fromStdString(*app->localizedName)));
    auto* submenu = item->menu();
    if (!submenu) return;
    auto reports = submenu->actions();
    struct Report {
        QString title;
        void (StatusBarController::*action)();
    };
    const Report kReports[] = {{"Drop an issue on GitHub", &StatusBarController::dropAnIssueOnGitHub},
                               {"Report by email", &StatusBarController::reportByEmail}};
    for (int i = 0; i < 2 && i < reports.size(); ++i) {
        auto* report = reports[i];
        report->setText(kReports[i].title);
        report->setEnabled(true);
        disconnect(report, &QAction::triggered, this, nullptr);
        connect(report, &QAction::triggered, this, kReports[i].action);
    }
}

std::optional<std::string> StatusBarController::percentEncodedFrontmostAppName() {
    auto app = NSWorkspace::frontmostApplication();
    if (!app || !app->localizedName) return std::nullopt;
    return percentEncodedForQuery(*app->localizedName);
}

void StatusBarController::openReportURL(const ReportAddress& address) {
    NSWorkspace::openURL(reportURL(address, percentEncodedFrontmostAppName()));
}

void StatusBarController::settings() { openSettingsWindow(); }

void StatusBarController::checkForUpdates() {
    if (auto& updater = AppCore::shared().updaterController) updater->checkForUpdates();
}

void StatusBarController::dropAnIssueOnGitHub() { openReportURL(issuePageAddress()); }
void StatusBarController::reportByEmail() { openReportURL(mailAddress()); }
void StatusBarController::quit() { NSApplication::terminate(); }

}  // namespace swisky
