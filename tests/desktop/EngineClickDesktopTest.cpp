#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>

#include <QImage>
#include <QString>

#include "DesktopTestSupport.h"
#include "core/AppCore.h"
#include "storedsettings/Settings.h"
#include "engine/SwiskyEngine.h"
#include "platform/Platform.h"

namespace swisky::desktop {
namespace {

// One opening as The Input drives it: canvas and haze over the sample application, its elements
// gathered, "button" searched, and the primary Target clicked through the click-through canvas.
// Its screenshot shows what a user sees: the desktop dimmed, the application not, Targets on it.
TEST(EngineClickDesktopTest, ClickOfThePrimaryTargetLandsOnTheSampleApplicationThroughTheCanvas) {
    if (!Platform::current().backends().panels) GTEST_SKIP() << "this platform has no panel backend yet";
    SampleApp& app = SampleApp::shared();
    ASSERT_TRUE(app.activate());
    AppCore& core = AppCore::shared();
    core.axEngine = AXEngine2{};
    core.displayEngine = DisplayEngine{};
    Settings::hazeOverWindowStyle().set(HazeOverWindowStyle::fadeOutExceptDockMenuBarAndFrontmostApp);
    SwiskyEngine engine(SearchEngine{}, core.engines());
    auto save = app.frameOf("Save");
    ASSERT_TRUE(save);
    const int desktopX = 1500, desktopY = 900;  // a spot of the bare desktop, outside the sample's window
    QImage before = screenshot("engine-before-opening");

    engine.prepareCanvas();
    ASSERT_EQ(engine.axFrontmostApplicationPID(), app.pid());
    ASSERT_TRUE(engine.canvas().panel().isVisible());

    // Gathered off the main thread, as the preloading task does, while Qt keeps running here.
    auto gathering = std::async(std::launch::async, [&] { return engine.searchEngine().gatherAllElements(app.pid()); });
    ASSERT_TRUE(waitUntil([&] { return gathering.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20s));
    engine.setAllElements(gathering.get());
    auto buttons = engine.searchEngine().search(engine.allElements(), "button");
    ASSERT_GE(buttons.size(), 2u);

    engine.removeTargets();
    engine.showTargets(buttons);
    ASSERT_TRUE(engine.primaryTarget());
    EXPECT_EQ(engine.primaryTarget()->element.title(), "Save");
    runEventsFor(std::chrono::milliseconds(600));  // the haze fades in
    QImage after = screenshot("engine-targets-and-haze-over-sample");
    ASSERT_FALSE(after.isNull());
    const int left = int(std::lround(save->minX())) + 1, midY = int(std::lround(save->midY()));
    EXPECT_NE(after.pixel(left, midY), before.pixel(left, midY)) << "the primary Target covers the Save button";
    EXPECT_LT(brightness(after, desktopX, desktopY), brightness(before, desktopX, desktopY) - 10)
        << "the desktop is dimmed";
    const int insideX = 500, insideY = 400;  // the sample's text view, in its window
    EXPECT_NEAR(brightness(after, insideX, insideY), brightness(before, insideX, insideY), 1)
        << "the frontmost window is not dimmed";

    engine.clickPrimaryTarget(MouseButton::left);
    EXPECT_TRUE(app.waitForActivation("button Save")) << ::testing::PrintToString(app.activations());

    engine.reset();
    EXPECT_FALSE(engine.canvas().panel().isVisible());
    core.axEngine.reset();
    core.displayEngine.reset();
}

}  // namespace
}  // namespace swisky::desktop
