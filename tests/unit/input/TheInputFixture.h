#pragma once

#include <memory>

#include "core/AppCore.h"
#include "engine/SwiskyEngine.h"
#include "input/Preloading.h"
#include "input/TheInput.h"
#include "support/SimCoreTest.h"

namespace swisky::testing {

// The Input and the engine in the core, on a sim desktop whose first screen is 1440 x 900.
class TheInputTest : public SimCoreTest {
protected:
    static constexpr CGRect kScreenA{{0, 0}, {1440, 900}};

    void SetUp() override {
        SimCoreTest::SetUp();
        sim->addScreen(kScreenA);
        engine = std::make_shared<SwiskyEngine>(SearchEngine{});
        theInput = std::make_shared<TheInput>();
        AppCore::shared().swiskyEngine = engine;
        AppCore::shared().theInput = theInput;
        preloadingTask().reset();
    }

    void TearDown() override {
        if (auto task = preloadingTask()) task->wait();
        loop->drain();
        preloadingTask().reset();
        AppCore::shared().theInput.reset();
        AppCore::shared().swiskyEngine.reset();
        theInput.reset();
        engine.reset();
        SimCoreTest::TearDown();
    }

    // A task that has run, to stand in the preloading slot.
    static Task finishedTask() {
        Task task = runTask(TaskPriority::low, [](const TaskHandle&) {});
        task->wait();
        return task;
    }

    // The notifications posted so far with this name.
    std::size_t posted(std::string_view name) const {
        auto all = sim->postedNotifications();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), std::string(name)));
    }

    std::shared_ptr<SwiskyEngine> engine;
    std::shared_ptr<TheInput> theInput;
};

}  // namespace swisky::testing
