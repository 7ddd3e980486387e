#include "core/OpenSettingsWindow.h"

#include "core/AppCore.h"
#include "platform/ApplicationActions.h"
#include "foundation/RunLoop.h"
#include "platform/Workspace.h"

namespace swisky {

namespace {
Task queuedWarmUp;
}  // namespace

std::string settingsWordForSystemMajorVersion(int majorVersion) {
    return majorVersion >= 13 ? "Settings" : "Preferences";
}

const std::string& settingsWord() {
    static const std::string word = settingsWordForSystemMajorVersion(NSApplication::systemMajorVersion());
    return word;
}

std::string showSettingsWindowAction() { return "show" + settingsWord() + "Window:"; }

// There is no application menu bar on Linux to look a settings item up in, so the action is sent
// straight to the settings window.
void openSettingsWindow() {
    NSApplication::sendAction(showSettingsWindowAction());
    NSApplication::activate();
    RunLoop::main().runSoon([] { queuedWarmUp = warmUpFrontmostApplication(); });
}

Task lastQueuedWarmUp() { return queuedWarmUp; }

// The read goes to the pool: a slow application must not hold up the main thread.
Task warmUpFrontmostApplication() {
    const auto& engine = AppCore::shared().axEngine;
    if (!engine) return nullptr;
    return runTask(TaskPriority::low, [engine = *engine](const TaskHandle&) {
        auto pid = engine.focusedApplicationPID();
        if (!pid) return;
        (void)engine.frontmostWindowElements(*pid);
    });
}

}  // namespace swisky
