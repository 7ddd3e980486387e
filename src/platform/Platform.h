#pragma once

#include <memory>

#include "platform/AccessibilityBackend.h"
#include "platform/KeyboardLayoutBackend.h"
#include "platform/WorkspaceBackend.h"

namespace swisky {

class PanelBackend;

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
    };

    static void install(Backends backends);
    static Platform& current();

    AccessibilityBackend& accessibility() { return *backends_.accessibility; }
    WindowServerBackend& windowServer() { return *backends_.windowServer; }
    WorkspaceBackend& workspace() { return *backends_.workspace; }
    KeyboardLayoutBackend& keyboardLayout() { return *backends_.keyboardLayout; }
    PanelBackend& panels() { return *backends_.panels; }
    const Backends& backends() const { return backends_; }

private:
    explicit Platform(Backends backends) : backends_(std::move(backends)) {}
    Backends backends_;
};

}  // namespace swisky
