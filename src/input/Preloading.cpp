#include "input/Preloading.h"

#include <memory>

#include "engine/SearchEngine.h"
#include "engine/SwiskyEngineProtocol.h"
#include "input/LiveSearch.h"
#include "input/TheInput.h"
#include "foundation/RunLoop.h"

namespace swisky {

Task& preloadingTask() {
    static Task task;
    return task;
}

Task preloadAllElements(TheInput& theInput, SwiskyEngineProtocol& engine) {
    theInput.showPreloading = true;
    SearchEngine searchEngine = engine.searchEngine();
    pid_t pid = engine.axFrontmostApplicationPID().value_or(-1);
    // Filled right after runTask returns, on this thread, before any main-thread step can run.
    auto self = std::make_shared<Task>();
    *self = runTask(TaskPriority::high, [&theInput, &engine, searchEngine, pid, self](const TaskHandle&) {
        auto elements = searchEngine.gatherAllElements(pid);
        RunLoop::main().runSoon([&theInput, &engine, self, elements = std::move(elements)]() mutable {
            theInput.showPreloading = false;
            if ((*self)->isCancelled()) return;
            engine.setAllElements(std::move(elements));
            reapplyCurrentSearch(engine, theInput);
        });
    });
    return *self;
}

}  // namespace swisky
