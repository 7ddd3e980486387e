#pragma once

#include <memory>
#include <optional>
#include <string>

#include "accessibility/AXEngine2.h"
#include "display/DisplayEngine.h"
#include "engine/CoreEngines.h"

namespace swisky {

class StatusBarController;
class UpdaterController;
class SwiskyEngine;
class TheInput;
struct LocalMonitorController;
struct EventTapController;

// The process-wide core object through which every part reaches the long-lived controllers.
// Fields only ever go from absent to present; `start` fills them. Main thread only.
class AppCore {
public:
    static AppCore& shared();

    std::shared_ptr<UpdaterController> updaterController;
    std::shared_ptr<StatusBarController> statusBarController;
    std::optional<AXEngine2> axEngine;
    std::optional<DisplayEngine> displayEngine;
    std::shared_ptr<SwiskyEngine> swiskyEngine;
    std::shared_ptr<TheInput> theInput;
    std::shared_ptr<LocalMonitorController> localMonitorController;
    std::shared_ptr<EventTapController> eventTapController;

    // The accessibility and display engines as the engine's parts reach them, present or not.
    CoreEngines engines();

    // Wires the system together once the process is trusted for accessibility. Each controller is
    // made only while its field is absent, so running it again (each time the permission comes
    // back) only switches the shortcut, the key monitor and the event tap on again: there is one
    // shortcut handler, one key monitor and one event tap however often it runs.
    void start();

    // The steps of start, in the order it runs them.
    void removeObsoleteDefaults();
    void setUpUpdaterController();
    void setUpStatusBarController();
    void setUpAXEngine();
    void setUpDisplayEngine();
    void setUpSwiskyEngine();
    void setUpTheInput();
    void registerToggleShortcut();
    void installLocalMonitor();
    void setUpEventTap();
    void hideApplication();

    // Lets go of every controller and process-wide slot that start filled (the shortcut handler, the
    // key monitor, the event tap, the inspector). Their windows must go while the toolkit still
    // exists: the entry point calls this when the event loop has returned.
    void releaseAll();

    // Deletes a key of the user defaults when it holds a value; writes nothing otherwise.
    static void removeObsoleteDefault(const std::string& key);

    AppCore(const AppCore&) = delete;
    AppCore& operator=(const AppCore&) = delete;

private:
    AppCore() = default;
};

}  // namespace swisky
