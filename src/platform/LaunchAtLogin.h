#pragma once

#include <string>

// Starting Swisky when the user logs in, as an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/swisky.desktop, ~/.config when the variable is unset or relative).
namespace swisky::LaunchAtLogin {

// Whether the entry is there and not switched off (Hidden=true or X-GNOME-Autostart-enabled=false).
bool isEnabled();
// Writes or removes the entry; answers whether the entry now stands as asked.
bool setEnabled(bool enabled);

// The entry file's path.
std::string autostartEntryPath();
// The entry that starts this executable.
std::string autostartEntryText(const std::string& executablePath);

// Key of the flag that says the one-time migration has run.
inline constexpr const char* kMigrationFlagKey = "launchAtLoginMigratedToCurrentRegistration";
// Run once at every start: the first time, carries an earlier registration over to the current one
// and sets the flag. Swisky has had no other registration on this system, so there is nothing to carry.
void migrateIfNeeded();

}  // namespace swisky::LaunchAtLogin
