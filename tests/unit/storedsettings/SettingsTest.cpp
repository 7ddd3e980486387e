#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

#include "storedsettings/Settings.h"
#include "foundation/UserDefaults.h"

namespace swisky {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaults = std::make_shared<MemoryUserDefaults>();
        UserDefaults::install(defaults);
    }
    std::shared_ptr<MemoryUserDefaults> defaults;
};

TEST_F(SettingsTest, EmptyDefaultsReadAsTheDeclaredDefaultsAndStoreNothing) {
    EXPECT_EQ(Settings::inputPosition().get(), InputPosition::aboveWindow);
    EXPECT_FALSE(Settings::dontFlushTheInput().get());
    EXPECT_EQ(Settings::inputTextSize().get(), 16);
    EXPECT_EQ(Settings::inputBackgroundOpacity().get(), 0.9);
    EXPECT_EQ(Settings::inputCornerRadius().get(), 6);
    EXPECT_EQ(Settings::inputBorderThickness().get(), 2);
    EXPECT_EQ(Settings::inputPreset().get(), InputPreset::swisky);
    EXPECT_EQ(Settings::targetsColor().get(), TargetsColor::findHighlight);
    EXPECT_EQ(Settings::hazeOverWindowStyle().get(), HazeOverWindowStyle::fadeOutExceptDockMenuBarAndFrontmostApp);
    EXPECT_EQ(Settings::hazeOverWindowOpacity().get(), 0.2);
    EXPECT_TRUE(Settings::searchIncludesAppMenus().get());
    EXPECT_TRUE(Settings::searchIncludesStatusItems().get());
    EXPECT_TRUE(Settings::searchIncludesNotifications().get());
    EXPECT_FALSE(Settings::searchIncludesDock().get());
    EXPECT_FALSE(Settings::searchIncludesTrafficLightButtons().get());
    EXPECT_EQ(Settings::fuzzyMatchingFlavor().get(), FuzzyMatchingFlavor::swiskyClassic);
    EXPECT_FALSE(Settings::ignoreSafariTabsAndURLs().get());
    EXPECT_FALSE(Settings::hideMenuBarIcon().get());
    EXPECT_FALSE(Settings::allowTemporaryHidingOfMenuBarIcon().get());
    EXPECT_FALSE(Settings::allowCopyingOfTextAndMetadata().get());
    EXPECT_FALSE(Settings::preventScrollingWhenSwisking().get());
    EXPECT_FALSE(Settings::allowCyclingThroughTargets().get());
    EXPECT_FALSE(Settings::repositionMouseAfterClick().get());
    EXPECT_TRUE(Settings::automaticallyChecksForUpdates().get());
    for (auto key : {"inputPosition", "targetsColor", "searchIncludesAppMenus", "fuzzyMatchingFlavor"})
        EXPECT_FALSE(defaults->contains(key)) << key;
}

TEST_F(SettingsTest, CustomHueHasTwoDefaultsUntilTheSliderStoresOne) {
    EXPECT_EQ(Settings::targetsCustomColorHueAtTargetView().get(), 0.5);
    EXPECT_EQ(Settings::targetsCustomColorHueAtLooksPane().get(), 0.28);
    Settings::targetsCustomColorHueAtLooksPane().set(0.7);
    EXPECT_EQ(Settings::targetsCustomColorHueAtTargetView().get(), 0.7);
}

TEST_F(SettingsTest, WritesReachEveryBindingOnTheKey) {
    auto pane = Settings::searchIncludesDock();
    auto engine = Settings::searchIncludesDock();
    pane = true;
    EXPECT_TRUE(engine.get());
    Settings::inputPosition().set(InputPosition::aboveMouse);
    EXPECT_EQ(defaults->object("inputPosition")->text(), "aboveMouse");
    EXPECT_EQ(Settings::inputPosition().get(), InputPosition::aboveMouse);
}

TEST_F(SettingsTest, StoredTextNamingNoCaseReadsAsTheDefaultAndStays) {
    defaults->set("targetsColor", "blue");
    defaults->set("inputPreset", "Swisky");  // the display text, not the case name
    defaults->set("hazeOverWindowStyle", "onlytargets");
    EXPECT_EQ(Settings::targetsColor().get(), TargetsColor::findHighlight);
    EXPECT_EQ(Settings::inputPreset().get(), InputPreset::swisky);
    EXPECT_EQ(Settings::hazeOverWindowStyle().get(), HazeOverWindowStyle::fadeOutExceptDockMenuBarAndFrontmostApp);
    EXPECT_EQ(defaults->object("targetsColor")->text(), "blue");
    EXPECT_EQ(defaults->object("inputPreset")->text(), "Swisky");
}

// A settings file edited by hand: every reader (engine, The Input, the sliders) sees the nearest value
// the slider allows, a stored value of another kind or no finite number reads as the default, and
// nothing is written back.
TEST_F(SettingsTest, StoredDoublesReadAsTheNearestAllowedValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        Setting<double> setting;
        Value stored;
        double read;
    };
    const std::vector<Case> cases{
        {Settings::hazeOverWindowOpacity(), 1e300, 0.9},
        {Settings::hazeOverWindowOpacity(), 0.0, 0.1},
        {Settings::hazeOverWindowOpacity(), 0.5, 0.5},
        {Settings::hazeOverWindowOpacity(), -inf, 0.2},
        {Settings::hazeOverWindowOpacity(), "0.5", 0.2},
        {Settings::inputTextSize(), 1e5, 48},
        {Settings::inputTextSize(), 100000, 48},
        {Settings::inputTextSize(), -1e300, 12},
        {Settings::inputTextSize(), nan, 16},
        {Settings::inputTextSize(), 30.5, 30.5},
        {Settings::inputBackgroundOpacity(), 7.0, 1},
        {Settings::inputBackgroundOpacity(), true, 0.9},
        {Settings::inputCornerRadius(), 1e9, 15},
        {Settings::inputCornerRadius(), -2.0, 0},
        {Settings::inputBorderThickness(), 1e5, 10},
        {Settings::inputBorderThickness(), inf, 2},
        {Settings::targetsCustomColorHueAtTargetView(), 3.0, 1},
        {Settings::targetsCustomColorHueAtLooksPane(), -3.0, 0},
        {Settings::targetsCustomColorHueAtTargetView(), nan, 0.5},
        {Settings::targetsCustomColorHueAtLooksPane(), nan, 0.28},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i) + ": " + c.setting.key());
        defaults->set(c.setting.key(), c.stored);
        EXPECT_EQ(c.setting.get(), c.read);
        auto kept = defaults->object(c.setting.key());
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(kept->storage().index(), c.stored.storage().index()) << "the stored value is left as it was";
        const bool notANumber = c.stored.isDouble() && std::isnan(*c.stored.asNumber());
        if (!notANumber) {
            EXPECT_EQ(*kept, c.stored);
        }
    }
}

TEST(SettingEnumsTest, CasesInDeclarationOrderWithNamesAndDisplayTexts) {
    EXPECT_EQ(allCases<HazeOverWindowStyle>(),
              (std::vector{HazeOverWindowStyle::onlyTargets, HazeOverWindowStyle::fadeOutWholeScreen,
                           HazeOverWindowStyle::fadeOutExceptDockMenuBarAndFrontmostApp}));
    EXPECT_EQ(allCases<InputPosition>(), (std::vector{InputPosition::fixed, InputPosition::aboveWindow,
                                                      InputPosition::aboveInput, InputPosition::aboveMouse}));
    EXPECT_EQ(allCases<FuzzyMatchingFlavor>(),
              (std::vector{FuzzyMatchingFlavor::swiskyClassic, FuzzyMatchingFlavor::swiskyExtended}));

    std::vector<std::string_view> colors;
    for (auto color : allCases<TargetsColor>()) colors.push_back(displayText(color));
    EXPECT_EQ(colors, (std::vector<std::string_view>{"Desktop Selection color", "Desktop Accent color",
                                                     "Desktop Inactive Selection color", "VoiceOver", "Belmo Pastel Pink",
                                                     "Tiko's Favorite Blue", "R's Flamboyant Fuchsia", "custom"}));
    std::vector<std::string_view> presets;
    for (auto preset : allCases<InputPreset>()) presets.push_back(displayText(preset));
    EXPECT_EQ(presets, (std::vector<std::string_view>{"Swisky", "\xC3\x80 la Spotlight", "kinda Alfred",
                                                      "The Invisible Man", "custom"}));
    EXPECT_EQ(displayText(HazeOverWindowStyle::fadeOutExceptDockMenuBarAndFrontmostApp),
              "everything except the Dock, the Menu Bars, and the frontmost app");
    EXPECT_EQ(displayText(InputPosition::fixed), "where you left it");
    EXPECT_EQ(displayText(FuzzyMatchingFlavor::swiskyExtended), "Swisky Extended");

    EXPECT_EQ(rawValue(TargetsColor::rsFlamboyantFuchsia), "rsFlamboyantFuchsia");
    EXPECT_EQ(enumFromRawValue<InputPreset>("invisibleMan"), InputPreset::invisibleMan);
    EXPECT_EQ(enumFromRawValue<InputPreset>("InvisibleMan"), std::nullopt);
    EXPECT_EQ(enumFromRawValue<FuzzyMatchingFlavor>("swiskyextended"), std::nullopt);
}

// The file as a person may leave it: numbers no slider reaches read as the slider's nearest end.
TEST(PersistentSettingsTest, NumbersOutsideTheirRangeInTheFileReadAsTheNearestEnd) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    auto path = directory.filePath("defaults.json");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"hazeOverWindowOpacity": 1e300, "inputTextSize": 1e5, "inputBorderThickness": -4,
                       "inputCornerRadius": 1e9})");
    }
    UserDefaults::install(std::make_shared<PersistentUserDefaults>(path.toStdString()));
    EXPECT_EQ(Settings::hazeOverWindowOpacity().get(), 0.9);
    EXPECT_EQ(Settings::inputTextSize().get(), 48);
    EXPECT_EQ(Settings::inputBorderThickness().get(), 0);
    EXPECT_EQ(Settings::inputCornerRadius().get(), 15);
    UserDefaults::install(std::make_shared<MemoryUserDefaults>());
}

TEST(PersistentSettingsTest, ValuesSurviveARestartWithTheirTypes) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    auto path = directory.filePath("defaults.json").toStdString();
    {
        UserDefaults::install(std::make_shared<PersistentUserDefaults>(path));
        Settings::searchIncludesDock().set(true);
        Settings::searchIncludesAppMenus().set(false);
        Settings::hazeOverWindowOpacity().set(0.35);
        Settings::inputTextSize().set(20);
        Settings::fuzzyMatchingFlavor().set(FuzzyMatchingFlavor::swiskyExtended);
        UserDefaults::standard().set("targetsColor", "blue");
    }
    UserDefaults::install(std::make_shared<PersistentUserDefaults>(path));
    EXPECT_TRUE(Settings::searchIncludesDock().get());
    EXPECT_FALSE(Settings::searchIncludesAppMenus().get());
    EXPECT_EQ(Settings::hazeOverWindowOpacity().get(), 0.35);
    EXPECT_EQ(Settings::inputTextSize().get(), 20);
    EXPECT_EQ(Settings::fuzzyMatchingFlavor().get(), FuzzyMatchingFlavor::swiskyExtended);
    EXPECT_EQ(Settings::targetsColor().get(), TargetsColor::findHighlight);
    EXPECT_EQ(UserDefaults::standard().object("targetsColor")->text(), "blue");
    EXPECT_TRUE(UserDefaults::standard().object("searchIncludesDock")->isBool());
    UserDefaults::install(std::make_shared<MemoryUserDefaults>());
}

}  // namespace
}  // namespace swisky
