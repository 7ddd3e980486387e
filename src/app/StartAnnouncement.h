#pragma once

#include <optional>
#include <string>

#include "platform/GlobalShortcut.h"

namespace swisky {

// What a person who started Swisky learns on standard output: that it runs, where its settings are
// reached (the tray icon, or `swisky` started again on a desktop without a tray) and how The Input
// opens (the shortcut, or the URL when no shortcut is set).
std::string startAnnouncement(bool trayHost, const std::optional<GlobalShortcut>& shortcut);

// Once the core has started: prints the announcement and, on the first start on a desktop without a
// tray host, opens the settings window, since nothing else of Swisky would show. Main thread.
void announceStart();

// The stored key that remembers that first start.
inline constexpr const char* kSettingsOpenedWithoutTrayHostKey = "settingsOpenedWithoutTrayHost";

}  // namespace swisky
