#include "core/AppCore.h"

#include "core/StatusBarController.h"
#include "core/UpdaterController.h"
#include "engine/SwiskyEngine.h"
#include "input/EventTapController.h"
#include "input/InspectorPopover.h"
#include "input/LocalMonitorController.h"
#include "input/TheInput.h"
#include "platform/GlobalShortcutRegistry.h"

namespace swisky {

// The shortcut's handler and the key monitor hold The Input and the engine too, so they go first.
void AppCore::releaseAll() {
    GlobalShortcutRegistry::shared().removeAllHandlers();
    removeLocalMonitor();
    updaterController.reset();
    statusBarController.reset();
    axEngine.reset();
    displayEngine.reset();
    swiskyEngine.reset();
    theInput.reset();
    localMonitorController.reset();
    eventTapController.reset();
    eventTap().reset();
    inspectorPopover().reset();
    inspectorTimer().reset();
}

}  // namespace swisky
