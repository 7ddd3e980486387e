#pragma once

#include "foundation/Tasks.h"

namespace swisky {

class SwiskyEngineProtocol;
class TheInput;

// The gathering task of the latest opening; replaced (the old one cancelled) at each opening,
// cancelled at each hide. Main thread only.
Task& preloadingTask();

// Starts the gathering task of one opening and answers its handle. Here, on the main thread: the
// spinner goes on and the engine's search settings and recorded process are taken. On the pool, at
// high priority: the elements are gathered. Back on the main thread: the spinner goes off and,
// unless the task was cancelled meanwhile, the elements are stored in the engine and the current
// text is searched. Both objects must outlive the task (the core's live for the process).
Task preloadAllElements(TheInput& theInput, SwiskyEngineProtocol& engine);

}  // namespace swisky
