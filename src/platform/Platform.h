#pragma once

#include <memory>

#include "platform/AccessibilityBackend.h"
#include "platform/GlobalShortcutBackend.h"
#include "platform/KeyboardLayoutBackend.h"
#include "platform/WorkspaceBackend.h"

namespace swisky {

class PanelBackend;
class GlobalShortcutRegistry;

// The backends one process runs on, installed once at start-up (or by a test's fixture) before
// any other thread starts.
class Platform {
public:
    struct Backends {
        std::shared_ptr<AccessibilityBackend> accessibility;
        std::shared_ptr<WindowServerBackend> windowServer;
        std::shared_ptr<WorkspaceBackend> workspace;
        std::shared_ptr<KeyboardLayoutBackend> keyboardLayout;
        std::shared_ptr<PanelBackend> panels;
        // Absent: no global shortcut can be grabbed.
        std::shared_ptr<GlobalShortcutBackend> globalShortcuts;
    };

    static void install(Backends backends);
    static Platform& current();

    AccessibilityBackend& accessibility() { return *backends_.accessibility; }
    WindowServerBackend& windowServer() { return *backends_.windowServer; }
    WorkspaceBackend& workspace() { return *backends_.workspace; }
    KeyboardLayoutBackend& keyboardLayout() { return *backends_.keyboardLayout; }
    PanelBackend& panels() { return *backends_.panels; }
    // The registry over the backend's grabs, made with the platform.
    GlobalShortcutRegistry& globalShortcuts() { return *globalShortcuts_; }
    const Backends& backends() const { return backends_; }

    ~Platform();

private:
    explicit Platform(Backends backends);
    Backends backends_;
    std::unique_ptr<GlobalShortcutRegistry> globalShortcuts_;
};

}  // namespace swisky
