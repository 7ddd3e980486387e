#pragma once

#include <memory>
#include <vector>

#include "app/AppCommands.h"
#include "platform/Workspace.h"

class QWidget;

namespace swisky {

class SettingsView;

// The application's one scene: the settings window, hosting SettingsView, with the command menus.
// It answers the "showSettingsWindow:" action that openSettingsWindow sends. The window is made the
// first time it is shown and kept for the process; closing it only hides it. Main thread only.
class SettingsScene {
public:
    SettingsScene();
    ~SettingsScene();
    SettingsScene(const SettingsScene&) = delete;
    SettingsScene& operator=(const SettingsScene&) = delete;

    // Shows the window (made on first use), in front and active.
    void showSettingsWindow();
    // Absent until first shown.
    SettingsView* window() const { return window_.get(); }
    const std::vector<CommandMenu>& commands() const { return commands_; }

private:
    void installCommands();

    std::unique_ptr<SettingsView> window_;
    std::vector<CommandMenu> commands_;
    ObserverToken responder_ = 0;
};

}  // namespace swisky
