#include <gtest/gtest.h>

#include <QString>

#include "storedsettings/Settings.h"
#include "core/AppCore.h"
#include "engine/SwiskyEngine.h"
#include "settings/SettingsViewFixture.h"
#include "settings/TargetsPreviews.h"

namespace swisky {
namespace {

// The Looks pane's Targets and haze previews on the sim desktop of the gathering fixture, whose
// frontmost window has elements to show Targets on; time moves on the manual clock.
class TargetsPreviewsTest : public SettingsViewTest {
protected:
    void SetUp() override {
        SettingsViewTest::SetUp();
        sim->loadFixture(QString(SWISKY_FIXTURES_DIR) + "/GatheringDesktop.json");
        engine = std::make_shared<SwiskyEngine>(SearchEngine{}, AppCore::shared().engines());
        AppCore::shared().swiskyEngine = engine;
    }
    void TearDown() override {
        for (auto* slot : {&targetsPreviewTimer(), &hazePreviewTimer()})
            if (*slot) (*slot)->invalidate();
        view.reset();
        AppCore::shared().swiskyEngine.reset();
        engine.reset();
        SettingsViewTest::TearDown();
    }

    bool waitFor(const std::function<bool()>& done) { return loop->runUntil(done, std::chrono::seconds(10)); }
    void chooseColor(TargetsColor color) {
        auto* colors = picker("targetsColor");
        colors->setCurrentIndex(colors->findData(QString::fromUtf8(rawValue(color).data())));
    }
    void moveHue(int position) { slider("targetsCustomColorHue")->setValue(position); }

    std::shared_ptr<SwiskyEngine> engine;
};

TEST_F(TargetsPreviewsTest, AColourChangeShowsATargetOnEveryGatheredElementFor128Seconds) {
    chooseColor(TargetsColor::belmoPastelPink);
    EXPECT_EQ(engine->axFrontmostApplicationPID(), std::optional<pid_t>(101));
    ASSERT_TRUE(waitFor([&] { return !engine->targets().empty(); }));
    EXPECT_EQ(engine->targets().size(), engine->allElements().size());
    EXPECT_GT(engine->targets().size(), 3u);
    EXPECT_TRUE(engine->primaryTarget());

    loop->advance(1.27);
    EXPECT_FALSE(engine->targets().empty());
    loop->advance(0.02);
    EXPECT_TRUE(engine->targets().empty());
    EXPECT_FALSE(engine->axFrontmostApplicationPID());
}

TEST_F(TargetsPreviewsTest, ChoosingCustomShowsNothingAndFreesTheHueSlider) {
    chooseColor(TargetsColor::custom);
    loop->drain();
    EXPECT_FALSE(engine->axFrontmostApplicationPID());
    EXPECT_TRUE(engine->targets().empty());
    EXPECT_TRUE(slider("targetsCustomColorHue")->isEnabled());
}

TEST_F(TargetsPreviewsTest, HuePreviewGathersOnItsFirstChangeShowsFromTheNextAndEnds028SecondsAfterTheLast) {
    Settings::targetsColor().set(TargetsColor::custom);
    moveHue(400);
    // Nothing gathered yet: no Targets, but the gathering has started.
    EXPECT_TRUE(engine->targets().empty());
    ASSERT_TRUE(waitFor([&] { return !engine->allElements().empty(); }));
    EXPECT_TRUE(engine->targets().empty());

    loop->advance(0.2);
    moveHue(450);
    EXPECT_EQ(engine->targets().size(), engine->allElements().size());
    EXPECT_FALSE(engine->targets().empty());
    // Each change postpones the end.
    loop->advance(0.2);
    moveHue(500);
    loop->advance(0.27);
    EXPECT_FALSE(engine->targets().empty());
    loop->advance(0.02);
    EXPECT_TRUE(engine->targets().empty());
    EXPECT_TRUE(engine->allElements().empty());
    EXPECT_EQ(Settings::targetsCustomColorHueAtTargetView().get(), 0.5);
}

TEST_F(TargetsPreviewsTest, AHueChangeWhileThePreviewRunsStartsNoSecondGathering) {
    Settings::targetsColor().set(TargetsColor::custom);
    moveHue(400);
    ASSERT_TRUE(waitFor([&] { return !engine->allElements().empty(); }));
    // Emptied by hand: a second gathering would fill it again.
    engine->setAllElements({});
    moveHue(410);
    loop->drain();
    EXPECT_FALSE(loop->waitAndDrain(std::chrono::milliseconds(300)));
    EXPECT_TRUE(engine->allElements().empty());
}

TEST_F(TargetsPreviewsTest, AnOpacityChangeDimsUntil028SecondsAfterTheLastChange) {
    slider("hazeOverWindowOpacity")->setValue(600);
    EXPECT_EQ(engine->axFrontmostApplicationPID(), std::optional<pid_t>(101));
    EXPECT_TRUE(engine->hazeOverWindow().panel().isVisible());
    loop->advance(0.2);
    slider("hazeOverWindowOpacity")->setValue(700);
    loop->advance(0.2);
    EXPECT_TRUE(engine->axFrontmostApplicationPID());
    loop->advance(0.1);
    EXPECT_FALSE(engine->axFrontmostApplicationPID());
}

TEST_F(TargetsPreviewsTest, TheFadeOutPickerAloneShowsNothing) {
    picker("hazeOverWindowStyle")->setCurrentIndex(1);
    loop->drain();
    EXPECT_FALSE(engine->axFrontmostApplicationPID());
    EXPECT_EQ(Settings::hazeOverWindowStyle().get(), HazeOverWindowStyle::fadeOutWholeScreen);
}

TEST_F(TargetsPreviewsTest, WithoutAnEngineTheControlsStillStoreAndNothingRuns) {
    AppCore::shared().swiskyEngine.reset();
    chooseColor(TargetsColor::accent);
    Settings::targetsColor().set(TargetsColor::custom);
    moveHue(900);
    slider("hazeOverWindowOpacity")->setValue(100);
    loop->drain();
    loop->advance(2);
    EXPECT_EQ(Settings::targetsColor().get(), TargetsColor::custom);
    EXPECT_EQ(Settings::targetsCustomColorHueAtTargetView().get(), 0.9);
    EXPECT_EQ(loop->pendingTimers(), 0);
}

}  // namespace
}  // namespace swisky
