#pragma once

#include "input/KeyCombination.h"
#include "platform/Events.h"
#include "platform/LocalEventMonitor.h"

namespace swisky {

class SwiskyEngineProtocol;
class TheInput;

// The marker the core keeps once the local key monitor is installed; the monitor itself lives in
// localMonitor().
struct LocalMonitorController {};

// The installed local key-down monitor, or null. Main thread only.
LocalEventMonitor& localMonitor();

// Replaces the local key-down monitor (the old one removed first) with one that hands every key-down
// of our application to keyDownMonitorHandler before any of our windows sees it, and marks the
// core's localMonitorController present.
void installLocalMonitor();
void removeLocalMonitor();

// Answers the event to let it go on, or null to swallow it. Keys are handled only while The Input is
// shown; everything else goes on unchanged.
CGEventRef keyDownMonitorHandler(const CGEventRef& event);

// Acts on a key pressed while The Input is shown; true when the key was handled and is to be
// swallowed. Moves leave The Input open; clicks, pointing, copies and opening the settings close it.
bool handleKeyCombination(const KeyCombination& combination, SwiskyEngineProtocol& engine, TheInput& theInput);

}  // namespace swisky
