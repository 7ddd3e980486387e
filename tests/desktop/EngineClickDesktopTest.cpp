#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "DesktopTestSupport.h"
#include "core/AppCore.h"
#include "engine/SwiskyEngine.h"
#include "platform/Platform.h"

namespace swisky::desktop {
namespace {

// One opening as The Input drives it: canvas over the sample application, its elements gathered,
// "Save" searched, and the primary Target clicked through the click-through canvas.
TEST(EngineClickDesktopTest, ClickOfThePrimaryTargetLandsOnTheSampleApplicationThroughTheCanvas) {
    if (!Platform::current().backends().panels) GTEST_SKIP() << "this platform has no panel backend yet";
    SampleApp& app = SampleApp::shared();
    ASSERT_TRUE(app.activate());
    AppCore& core = AppCore::shared();
    core.axEngine = AXEngine2{};
    core.displayEngine = DisplayEngine{};
    SwiskyEngine engine(SearchEngine{});

    engine.prepareCanvas();
    ASSERT_EQ(engine.axFrontmostApplicationPID(), app.pid());
    ASSERT_TRUE(engine.canvas().panel().isVisible());

    // Gathered off the main thread, as the preloading task does, while Qt keeps running here.
    auto gathering = std::async(std::launch::async, [&] { return engine.searchEngine().gatherAllElements(app.pid()); });
    ASSERT_TRUE(waitUntil([&] { return gathering.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20));
    engine.setAllElements(gathering.get());
    auto saveButtons = engine.searchEngine().search(engine.allElements(), "Save").filter([](const auto& element) {
        return element.role() == AccessibilityElementRole::button && element.title() == "Save";
    });
    ASSERT_EQ(saveButtons.size(), 1u);

    engine.removeTargets();
    engine.showTargets(saveButtons);
    ASSERT_TRUE(engine.primaryTarget());
    saveScreenshot("engine-targets-over-sample");

    engine.clickPrimaryTarget(MouseButton::left);
    EXPECT_TRUE(app.waitForActivation("button Save")) << ::testing::PrintToString(app.activations());

    engine.reset();
    EXPECT_FALSE(engine.canvas().panel().isVisible());
    core.axEngine.reset();
    core.displayEngine.reset();
}

}  // namespace
}  // namespace swisky::desktop
