#pragma once

#include <optional>
#include <sys/types.h>

#include "platform/AccessibilityBackend.h"
#include "foundation/Geometry.h"

namespace swisky::NSApplication {

// The top-left corner (top-left origin, as accessibility positions are) of the control that has
// the focus in one of our own windows, asked by its process and window number; absent when the
// window is not ours. Answered here rather than through the accessibility bus: our accessibility is answered by
// the main thread, which cannot answer a read it is waiting for. Main thread only.
std::optional<CGPoint> focusedElementPosition(pid_t pid, CGWindowID window);

}  // namespace swisky::NSApplication
