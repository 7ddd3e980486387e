#include "app/StartAnnouncement.h"

#include <QSystemTrayIcon>

#include <cstdio>

#include "core/AppCore.h"
#include "core/OpenSettingsWindow.h"
#include "core/ToggleWith.h"
#include "foundation/Setting.h"
#include "settings/ShortcutText.h"

namespace swisky {

std::string startAnnouncement(bool trayHost, const std::optional<GlobalShortcut>& shortcut) {
    std::string text = trayHost ? "Swisky runs: its tray icon's menu opens the settings.\n"
                                : "Swisky runs without an icon: this desktop has no tray. Start `swisky` again to "
                                  "open its settings.\n";
    if (shortcut)
        text += "Press " + shortcutDisplayText(*shortcut) + " to open The Input.\n";
    else
        text += "No shortcut is set: `swisky swisky://openTheInput` opens The Input.\n";
    return text;
}

void announceStart() {
    if (!AppCore::shared().statusBarController) return;  // not started: the permission panel shows
    const bool trayHost = QSystemTrayIcon::isSystemTrayAvailable();
    std::fputs(startAnnouncement(trayHost, currentGlobalShortcut(UserDefaults::standard(), toggleWith())).c_str(),
               stdout);
    std::fflush(stdout);
    Setting<bool> settingsOpened(kSettingsOpenedWithoutTrayHostKey, false);
    if (trayHost || settingsOpened.get()) return;
    settingsOpened.set(true);
    openSettingsWindow();
}

}  // namespace swisky
