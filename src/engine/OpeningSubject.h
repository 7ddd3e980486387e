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
};

// Absent when no process has the accessibility focus or it is not a running application with a
// bundle identifier.
std::optional<OpeningSubject> openingSubject(const AXEngine2& axEngine, DisplayEngineProtocol& displayEngine);

}  // namespace swisky
