#pragma once

#include <functional>
#include <memory>

#include "platform/Events.h"

namespace swisky {

// A monitor of our own application's key-down events. Answer the event to let it go on to our
// windows, or null to swallow it.
using LocalKeyDownHandler = std::function<CGEventRef(const CGEventRef& event)>;

class LocalEventMonitorImpl;
using LocalEventMonitor = std::shared_ptr<LocalEventMonitorImpl>;

// Sees every key press of our application (key repeats included) before our windows do. Null when
// there is no application to watch. Main thread.
LocalEventMonitor NSEventAddLocalMonitorForKeyDownEvents(LocalKeyDownHandler handler);
void NSEventRemoveMonitor(const LocalEventMonitor& monitor);

}  // namespace swisky
