#pragma once

#include <memory>

#include "core/AppCore.h"
#include "display/DisplayEngine.h"
#include "input/EventTapController.h"
#include "input/InspectorPopover.h"
#include "input/LocalMonitorController.h"
#include "platform/GlobalShortcutRegistry.h"
#include "foundation/ManualRunLoop.h"
#include "foundation/UserDefaults.h"
#include "support/SimTest.h"

namespace swisky {

// A sim desktop with in-memory settings and a manual clock, and a core that has not started: every
// field of the shared core is absent before each test and dropped again after it.
class SimAppTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        defaults = std::make_shared<MemoryUserDefaults>();
        UserDefaults::install(defaults);
        loop = std::make_shared<ManualRunLoop>();
        RunLoop::install(loop);
        clearCore();
    }

    void TearDown() override {
        waitForTheWarmUp();
        clearCore();
        RunLoop::install(nullptr);
    }

    static void clearCore() {
        AppCore::shared().releaseAll();
        DisplayEngine{}.forgetFocusedObjects();
    }

    std::shared_ptr<MemoryUserDefaults> defaults;
    std::shared_ptr<ManualRunLoop> loop;
};

}  // namespace swisky
