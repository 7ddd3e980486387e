#pragma once

#include <memory>
#include <optional>

#include "accessibility/AXEngine2.h"
#include "display/DisplayEngine.h"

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

    AppCore(const AppCore&) = delete;
    AppCore& operator=(const AppCore&) = delete;

private:
    AppCore() = default;
};

}  // namespace swisky
