#pragma once

#include <functional>
#include <string>
#include <vector>

namespace swisky {

// One item of a command menu: its title, its key equivalent (a lower-case character taken with
// Command, which is Ctrl on Linux) and what it does.
struct CommandItem {
    std::string title;
    char keyEquivalent;
    std::function<void()> action;
};

struct CommandMenu {
    std::string title;
    std::vector<CommandItem> items;
};

// The menus "Swisky", "File" and "Edit". Systems that follow the behaviour of macOS 13 or later (the
// Linux backend among them) have a settings item of their own, so the menus stay empty there.
std::vector<CommandMenu> appCommands(int systemMajorVersion);

// What the desktop gives every window of an application, whatever its menus hold: Close (Ctrl+W)
// and the application's Quit (Ctrl+Q); a key the command menus already bind is left to them.
std::vector<CommandItem> windowCommands(const std::vector<CommandMenu>& commands);

// "Settings...": opens the settings window once the core has made the status-bar controller.
void openSettingsFromMenu();
// "Close": the key window goes out of sight, then Swisky hides.
void closeKeyWindow();
// "Cut", "Copy", "Paste", "Select All": sent to the focused control, dropped when it has no such action.
void sendEditAction(const std::string& selector);

}  // namespace swisky
