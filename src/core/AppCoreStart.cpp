#include "core/AppCore.h"

#include "core/StatusBarController.h"
#include "core/UpdaterController.h"
#include "engine/SwiskyEngine.h"
#include "input/EventTapController.h"
#include "input/LocalMonitorController.h"
#include "input/TheInput.h"
#include "input/ToggleTheInput.h"
#include "core/ToggleWith.h"
#include "platform/GlobalShortcutRegistry.h"
#include "foundation/UserDefaults.h"
#include "platform/Workspace.h"

namespace swisky {

void AppCore::start() {
    removeObsoleteDefaults();
    setUpUpdaterController();
    setUpStatusBarController();
    setUpAXEngine();
    setUpDisplayEngine();
    setUpSwiskyEngine();
    setUpTheInput();
    registerToggleShortcut();
    installLocalMonitor();
    setUpEventTap();
    hideApplication();
}

void AppCore::removeObsoleteDefault(const std::string& key) {
    auto& defaults = UserDefaults::standard();
    if (defaults.object(key)) defaults.remove(key);
}

// Keys of earlier versions.
void AppCore::removeObsoleteDefaults() {
    removeObsoleteDefault("searchCase");
    removeObsoleteDefault("inputWidth");
}

void AppCore::setUpUpdaterController() {
    if (updaterController) return;
    updaterController = std::make_shared<UpdaterController>();
}

void AppCore::setUpStatusBarController() {
    if (!statusBarController) statusBarController = std::make_shared<StatusBarController>();
}

void AppCore::setUpAXEngine() {
    if (!axEngine) axEngine.emplace();
}

void AppCore::setUpDisplayEngine() {
    if (!displayEngine) displayEngine.emplace();
}

void AppCore::setUpSwiskyEngine() {
    if (swiskyEngine) return;
    swiskyEngine = std::make_shared<SwiskyEngine>(SearchEngine{}, engines());
}

void AppCore::setUpTheInput() {
    if (!theInput) theInput = std::make_shared<TheInput>();
}

// One handler however often this runs: all earlier ones go first.
void AppCore::registerToggleShortcut() {
    auto& registry = GlobalShortcutRegistry::shared();
    registry.setEnabled(true);
    registry.removeAllHandlers();
    if (swiskyEngine && theInput) registry.onKeyDown(toggleWith(), toggleShortcutKeyDown(swiskyEngine, theInput));
}

// Replaces the monitor of an earlier run, so there is only ever one.
void AppCore::installLocalMonitor() { ::swisky::installLocalMonitor(); }

// Made once; a later start switches the existing tap on again (it is off after a withdrawal).
void AppCore::setUpEventTap() {
    if (eventTapController) {
        CGEventTapEnable(eventTap(), true);
        return;
    }
    eventTapController = std::make_shared<EventTapController>();
}

void AppCore::hideApplication() { NSApplication::hide(); }

}  // namespace swisky
