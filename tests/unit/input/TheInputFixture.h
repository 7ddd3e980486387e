#pragma once

#include <memory>

#include "TheInputWiring.h"
#include "support/SimCoreTest.h"

namespace swisky::testing {

// The Input and the engine in the core, on a sim desktop whose first screen is 1440 x 900.
class TheInputTest : public SimCoreTest, protected TheInputWiring {
protected:
    static constexpr CGRect kScreenA{{0, 0}, {1440, 900}};

    void SetUp() override {
        SimCoreTest::SetUp();
        sim->addScreen(kScreenA);
        wire();
    }

    void TearDown() override {
        unwire([&] { loop->drain(); });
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

};

}  // namespace swisky::testing
