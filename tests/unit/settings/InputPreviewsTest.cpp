#include <gtest/gtest.h>

#include "storedsettings/Settings.h"
#include "input/TheInput.h"
#include "settings/InputPreviews.h"
#include "settings/SettingsViewFixture.h"

namespace swisky {
namespace {

// The previews of The Input from the Position, Extra and Looks panes, on the manual clock.
class InputPreviewsTest : public SettingsViewTest {
protected:
    void SetUp() override {
        SettingsViewTest::SetUp();
        sim->addScreen(CGRectMake(0, 0, 1440, 900));
        input = std::make_shared<TheInput>();
        AppCore::shared().theInput = input;
    }
    void TearDown() override {
        view.reset();
        AppCore::shared().theInput.reset();
        input.reset();
        SettingsViewTest::TearDown();
    }
    bool shown() const { return input->isVisible(); }
    std::string text() const { return input->value.get(); }

    std::shared_ptr<TheInput> input;
};

TEST_F(InputPreviewsTest, APositionIsPreviewedFor128SecondsAfterTheLastChoice) {
    picker("inputPosition")->setCurrentIndex(3);
    EXPECT_TRUE(shown());
    loop->advance(1.0);
    picker("inputPosition")->setCurrentIndex(0);
    loop->advance(1.27);
    EXPECT_TRUE(shown());
    loop->advance(0.02);
    EXPECT_FALSE(shown());
    EXPECT_EQ(Settings::inputPosition().get(), InputPosition::fixed);
}

TEST_F(InputPreviewsTest, DontFlushEmptiesTheTextEitherWay) {
    for (int i = 0; i < 2; ++i) {
        input->value = std::string("typed");
        toggle("dontFlushTheInput")->click();
        EXPECT_EQ(text(), "");
    }
}

TEST_F(InputPreviewsTest, APresetWritesItsValuesAndShowsTheSampleAfterATenthOfASecondFor128Seconds) {
    picker("inputPreset")->setCurrentIndex(1);  // spotlight
    EXPECT_EQ(Settings::inputTextSize().get(), 32);
    EXPECT_EQ(Settings::inputBackgroundOpacity().get(), 0.9);
    EXPECT_EQ(Settings::inputCornerRadius().get(), 9.4);
    EXPECT_EQ(Settings::inputBorderThickness().get(), 0.43);
    EXPECT_EQ(slider("inputTextSize")->value(), 5);
    // The sliders moved without a slider preview.
    EXPECT_FALSE(shown());
    loop->advance(0.1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(text(), "HODL, world!");
    loop->advance(1.27);
    EXPECT_TRUE(shown());
    loop->advance(0.02);
    EXPECT_FALSE(shown());
    EXPECT_EQ(picker("inputPreset")->currentText().toStdString(), "\u00C0 la Spotlight");
}

TEST_F(InputPreviewsTest, CustomWritesNothingButStillShowsTheSample) {
    picker("inputPreset")->setCurrentIndex(4);
    EXPECT_FALSE(UserDefaults::standard().contains("inputTextSize"));
    loop->advance(0.1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(text(), "HODL, world!");
}

TEST_F(InputPreviewsTest, ASliderPreviewsTheInputAndThePickerFollowsTheValues) {
    slider("inputCornerRadius")->setValue(700);  // 7
    EXPECT_TRUE(shown());
    EXPECT_EQ(text(), "");
    EXPECT_EQ(picker("inputPreset")->currentText().toStdString(), "custom");
    loop->advance(0.29);
    EXPECT_FALSE(shown());
    slider("inputCornerRadius")->setValue(600);  // back to exactly 6
    EXPECT_TRUE(shown());
    EXPECT_EQ(picker("inputPreset")->currentText().toStdString(), "Swisky");
    loop->advance(0.29);
    slider("inputTextSize")->setValue(2);
    EXPECT_EQ(text(), "hello, world!");
}

TEST_F(InputPreviewsTest, AChangeWithin028SecondsOfADetectionIsNeitherPreviewedNorDetected) {
    slider("inputCornerRadius")->setValue(700);
    loop->advance(0.29);
    EXPECT_FALSE(shown());
    slider("inputCornerRadius")->setValue(600);
    loop->advance(0.1);
    input->hide();
    slider("inputCornerRadius")->setValue(800);
    EXPECT_FALSE(shown());
    EXPECT_EQ(picker("inputPreset")->currentText().toStdString(), "Swisky");
    loop->advance(0.2);
    slider("inputCornerRadius")->setValue(900);
    EXPECT_TRUE(shown());
    EXPECT_EQ(picker("inputPreset")->currentText().toStdString(), "custom");
}

// A slider preview's detection keeps the flag for as long as its hide is pending, so the picker cannot
// meet a pending hide with the flag clear; the rule is checked on the operations themselves.
TEST_F(InputPreviewsTest, ChoosingAPresetCancelsAPendingSliderHide) {
    previewTheInput("", false);
    isApplyingPreset() = false;
    loop->advance(0.1);
    applyInputPreset(InputPreset::alfred);
    loop->advance(0.25);  // past the slider preview's hide
    EXPECT_TRUE(shown());
    loop->advance(1.1);  // 1.25 s after the sample was shown
    EXPECT_TRUE(shown());
    loop->advance(0.05);
    EXPECT_FALSE(shown());
}

TEST_F(InputPreviewsTest, DetectionIsExact) {
    struct Case {
        InputPresetDefaults values;
        InputPreset expected;
    };
    const std::vector<Case> cases = {
        {{16, 0.9, 6, 2}, InputPreset::swisky},
        {{32, 0.9, 9.4, 0.43}, InputPreset::spotlight},
        {{32, 0.9, 9.4, 0.44}, InputPreset::custom},
        {{32, 0.9000001, 9.4, 0.43}, InputPreset::custom},
        {{48, 0.97, 15, 10}, InputPreset::alfred},
        {{24, 0, 0, 0}, InputPreset::invisibleMan},
    };
    for (const auto& c : cases) {
        Settings::inputTextSize().set(c.values.textSize);
        Settings::inputBackgroundOpacity().set(c.values.backgroundOpacity);
        Settings::inputCornerRadius().set(c.values.cornerRadius);
        Settings::inputBorderThickness().set(c.values.borderThickness);
        detectInputPreset();
        EXPECT_EQ(Settings::inputPreset().get(), c.expected) << c.values.borderThickness;
    }
}

TEST_F(InputPreviewsTest, WithoutTheInputPresetsStillWriteAndTheFlagIsClearedAgain) {
    AppCore::shared().theInput.reset();
    picker("inputPreset")->setCurrentIndex(2);
    EXPECT_EQ(Settings::inputTextSize().get(), 48);
    loop->advance(0.1);
    EXPECT_FALSE(isApplyingPreset());
    picker("inputPreset")->setCurrentIndex(3);
    EXPECT_EQ(Settings::inputTextSize().get(), 24);
    picker("inputPosition")->setCurrentIndex(0);
    toggle("dontFlushTheInput")->click();
    loop->advance(2);
}

}  // namespace
}  // namespace swisky
