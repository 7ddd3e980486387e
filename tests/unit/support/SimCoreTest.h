#pragma once

#include <memory>

#include "core/AppCore.h"
#include "display/DisplayEngine.h"
#include "foundation/ManualRunLoop.h"
#include "foundation/UserDefaults.h"
#include "support/SimTest.h"

namespace swisky {

// A sim desktop with in-memory settings, a manual clock, and the core's accessibility and display
// engines installed with nothing cached. Subclasses drop what they made before calling TearDown.
class SimCoreTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
        loop = std::make_shared<ManualRunLoop>();
        RunLoop::install(loop);
        AppCore::shared().axEngine = AXEngine2{};
        AppCore::shared().displayEngine = DisplayEngine{};
        DisplayEngine{}.forgetFocusedObjects();
    }

    void TearDown() override {
        waitForTheWarmUp();
        AppCore::shared().axEngine.reset();
        AppCore::shared().displayEngine.reset();
        DisplayEngine{}.forgetFocusedObjects();
        RunLoop::install(nullptr);
    }

    std::shared_ptr<ManualRunLoop> loop;
};

}  // namespace swisky
