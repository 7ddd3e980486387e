#pragma once

// The core's engines and The Input wired as the application's start leaves them: shared by the unit
// tests, the desktop tests and the benchmarks. Header-only, so each can use it without a library.

#include <functional>
#include <memory>

#include "core/AppCore.h"
#include "display/DisplayEngine.h"
#include "engine/SwiskyEngine.h"
#include "input/Preloading.h"
#include "input/TheInput.h"

namespace swisky {

struct TheInputWiring {
    std::shared_ptr<SwiskyEngine> engine;
    std::shared_ptr<TheInput> theInput;

    // Once the platform is installed: The Input makes its panel there.
    void wire() {
        AppCore& core = AppCore::shared();
        core.axEngine = AXEngine2{};
        core.displayEngine = DisplayEngine{};
        engine = std::make_shared<SwiskyEngine>(SearchEngine{}, AppCore::shared().engines());
        theInput = std::make_shared<TheInput>();
        core.swiskyEngine = engine;
        core.theInput = theInput;
        preloadingTask().reset();
    }

    // The last gathering is waited for first; its final step runs on the main thread, which
    // `letMainThreadRun` lets happen before anything is taken out of the core.
    void unwire(const std::function<void()>& letMainThreadRun) {
        if (auto task = preloadingTask()) task->wait();
        letMainThreadRun();
        AppCore& core = AppCore::shared();
        core.theInput.reset();
        core.swiskyEngine.reset();
        core.axEngine.reset();
        core.displayEngine.reset();
        preloadingTask().reset();
        theInput.reset();
        engine.reset();
    }
};

}  // namespace swisky
