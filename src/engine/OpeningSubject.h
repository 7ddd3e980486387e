#pragma once

#include <optional>
#include <sys/types.h>

#include "accessibility/AXEngine2.h"
#include "display/DisplayEngineProtocol.h"

namespace swisky {

// The window an opening acts on and the process it records. Apps whose panel stays up without being
// frontmost are judged by their focused window; the rest by the frontmost application's main window.
struct OpeningSubject {
    std::optional<FocusedWindow> window;
    std::optional<pid_t> pid;
    bool byFocusedWindow = false;
};

// Absent when no process has the accessibility focus or it is not a running application with a
// bundle identifier. The window is what can be told without waiting on the application (absent
// otherwise).
std::optional<OpeningSubject> openingSubject(const AXEngine2& axEngine, DisplayEngineProtocol& displayEngine);

// The subject's window read afresh, for when the main thread could not tell it from what it knows:
// off the main thread, with the first screen's height read before. Nothing is cached.
std::optional<FocusedWindow> openingWindowRead(const OpeningSubject& subject, double firstScreenHeight,
                                               const DisplayEngineProtocol& displayEngine);

}  // namespace swisky
