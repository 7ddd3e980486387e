#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/SwiskyEngine.h"
#include "support/ElementRecords.h"
#include "support/SimCoreTest.h"

namespace swisky::testing {

// An engine on a fresh sim desktop with the core's engines, with screen A (1440 x 900) as the first screen.
class SwiskyEngineTest : public SimCoreTest {
protected:
    static constexpr CGRect kScreenA{{0, 0}, {1440, 900}};
    static constexpr CGRect kScreenB{{1440, 0}, {1920, 1200}};

    void SetUp() override {
        SimCoreTest::SetUp();
        sim->addScreen(kScreenA);
        engine = std::make_unique<SwiskyEngine>(SearchEngine{}, AppCore::shared().engines());
    }

    void TearDown() override {
        engine.reset();
        SimCoreTest::TearDown();
    }

    // Buttons side by side on the first screen, titled T0, T1, ...
    static AccessibilityElementSet buttons(std::size_t count) {
        AccessibilityElementSet set;
        for (std::size_t i = 0; i < count; ++i)
            set.append(makeElement({.title = "T" + std::to_string(i),
                                    .position = {10.0 + 50.0 * static_cast<double>(i), 100},
                                    .size = {40, 20}}));
        return set;
    }

    // Which shown views are drawn as primary, by position.
    std::vector<bool> primaryFlags() const {
        std::vector<bool> flags;
        for (const auto& target : engine->targets()) flags.push_back(target.view && target.view->isPrimary());
        return flags;
    }

    std::optional<std::size_t> primaryPosition() const {
        const auto& primary = engine->primaryTarget();
        if (!primary) return std::nullopt;
        for (std::size_t i = 0; i < engine->targets().size(); ++i)
            if (engine->targets()[i] == *primary) return i;
        return std::nullopt;
    }

    std::unique_ptr<SwiskyEngine> engine;
};

}  // namespace swisky::testing
