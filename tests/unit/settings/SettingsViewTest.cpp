#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <variant>

#include "storedsettings/Settings.h"
#include "core/AppCore.h"
#include "engine/SwiskyEngine.h"
#include "settings/SettingsIcons.h"
#include "settings/SettingsPane.h"
#include "settings/SettingsViewFixture.h"
#include "support/ElementRecords.h"

namespace swisky {
namespace {

// What one control shows: a toggle's state, a picker's text, a slider's value in the setting's units.
struct Shown {
    std::string control;
    std::variant<bool, std::string, double> state;
};

// The state of a control, read in the same units as the expectation.
std::variant<bool, std::string, double> stateOf(SettingsView& view, const Shown& expected) {
    QWidget* widget = view.findChild<QWidget*>(QString::fromStdString(expected.control));
    if (!widget) return std::string("<missing>");
    if (auto* toggle = qobject_cast<QAbstractButton*>(widget)) return toggle->isChecked();
    if (auto* picker = qobject_cast<QComboBox*>(widget)) return picker->currentText().toStdString();
    if (auto* slider = qobject_cast<QSlider*>(widget)) {
        // The slider's position as a fraction of its travel, compared with the expected fraction.
        return double(slider->value() - slider->minimum()) / double(slider->maximum() - slider->minimum());
    }
    return std::string("<unknown control>");
}

// The defaults every pane shows with nothing stored. Slider states are fractions of the travel.
const std::vector<Shown> kDefaultStates = {
    {"launchAtLogin", false},
    {"automaticallyCheckForUpdates", true},
    {"searchIncludesAppMenus", true},
    {"searchIncludesStatusItems", true},
    {"searchIncludesNotifications", true},
    {"searchIncludesDock", false},
    {"searchIncludesTrafficLightButtons", false},
    {"fuzzyMatchingFlavor", std::string("Swisky Classic")},
    {"hideMenuBarIcon", false},
    {"allowTemporaryHidingOfMenuBarIcon", false},
    {"inputTextSize", (16.0 - 12) / 36},
    {"inputBackgroundOpacity", 0.9},
    {"inputCornerRadius", 6.0 / 15},
    {"inputBorderThickness", 2.0 / 10},
    {"inputPreset", std::string("Swisky")},
    {"targetsColor", std::string("Desktop Selection color")},
    {"targetsCustomColorHue", 0.28},
    {"hazeOverWindowStyle", std::string("everything except the Dock, the Menu Bars, and the frontmost app")},
    {"hazeOverWindowOpacity", (0.2 - 0.1) / 0.8},
    {"inputPosition", std::string("above the frontmost window")},
    {"preventScrollingWhenSwisking", false},
    {"allowCopyingOfTextAndMetadata", false},
    {"allowCyclingThroughTargets", false},
    {"dontFlushTheInput", false},
    {"repositionMouseAfterClick", false},
    {"ignoreSafariTabsAndURLs", false},
};

void expectShows(SettingsView& view, const Shown& expected) {
    SCOPED_TRACE(expected.control);
    auto state = stateOf(view, expected);
    if (auto* fraction = std::get_if<double>(&expected.state)) {
        ASSERT_TRUE(std::holds_alternative<double>(state));
        EXPECT_NEAR(std::get<double>(state), *fraction, 0.002);
    } else {
        EXPECT_EQ(state, expected.state);
    }
}

class SettingsViewDefaultsTest : public SettingsViewTest {
protected:
    void SetUp() override {
        SettingsViewTest::SetUp();
        xdg.emplace();
        qputenv("XDG_CONFIG_HOME", xdg->path().toUtf8());
    }
    void TearDown() override {
        qunsetenv("XDG_CONFIG_HOME");
        SettingsViewTest::TearDown();
    }
    std::optional<QTemporaryDir> xdg;
};

TEST_F(SettingsViewDefaultsTest, EmptyDefaultsShowEveryPanesDefaultsAndStoreNothing) {
    auto& view = open();
    for (const auto& expected : kDefaultStates) expectShows(view, expected);
    EXPECT_FALSE(slider("targetsCustomColorHue")->isEnabled());
    EXPECT_TRUE(slider("hazeOverWindowOpacity")->isEnabled());
    for (const auto& expected : kDefaultStates) EXPECT_FALSE(stored(expected.control)) << expected.control;
    EXPECT_FALSE(stored(std::string(Settings::automaticallyChecksForUpdatesKey)));
}

TEST_F(SettingsViewTest, FiveTabsInOrderEachWithAnIconAndAPaneOfTheFixedWidth) {
    auto* tabs = open().tabs();
    ASSERT_EQ(tabs->count(), 5);
    const char* titles[] = {"General", "Search", "Looks", "Position", "Extra"};
    const char* panes[] = {"GeneralPane", "SearchPane", "LooksPane", "PositionPane", "ExtraPane"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(titles[i]);
        EXPECT_EQ(tabs->tabText(i).toStdString(), titles[i]);
        EXPECT_FALSE(tabs->tabIcon(i).pixmap(16, 16).isNull());
        auto* pane = tabs->widget(i)->findChild<QWidget*>(panes[i]);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->width(), kSettingsPaneWidth);
    }
}

TEST_F(SettingsViewTest, OurOwnDrawingsAreNotEmpty) {
    for (auto symbol : {SettingsSymbol::gearshape, SettingsSymbol::magnifyingglass, SettingsSymbol::mouth,
                        SettingsSymbol::mappin, SettingsSymbol::wandAndStars}) {
        QImage image = drawnSettingsIcon(symbol).pixmap(32, 32).toImage();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(inked, 40) << int(symbol);
    }
}

TEST_F(SettingsViewTest, TheWindowFollowsTheHeightOfThePaneShown) {
    auto& view = open();
    view.tabs()->setCurrentIndex(3);  // Position: one picker
    const int shortHeight = view.height();
    view.tabs()->setCurrentIndex(2);  // Looks: four sections
    EXPECT_GT(view.height(), shortHeight + 150);
    EXPECT_EQ(view.windowTitle().toStdString(), "Looks");
}

TEST_F(SettingsViewTest, EachToggleWritesItsKeyAtOnceAndFollowsWritesFromElsewhere) {
    const std::vector<std::pair<std::string, bool>> toggles = {
        {"automaticallyCheckForUpdates", true}, {"searchIncludesAppMenus", true},
        {"searchIncludesNotifications", true},  {"searchIncludesDock", false},
        {"hideMenuBarIcon", false},
        {"preventScrollingWhenSwisking", false}, {"allowCopyingOfTextAndMetadata", false},
        {"allowCyclingThroughTargets", false},  {"dontFlushTheInput", false},     {"repositionMouseAfterClick", false}};
    for (const auto& [name, defaultValue] : toggles) {
        SCOPED_TRACE(name);
        const std::string key =
            name == "automaticallyCheckForUpdates" ? std::string(Settings::automaticallyChecksForUpdatesKey) : name;
        auto* box = toggle(name);
        box->click();
        EXPECT_EQ(UserDefaults::standard().object(key), std::optional<Value>(!defaultValue));
        Setting<bool>(key, defaultValue).set(defaultValue);
        EXPECT_EQ(box->isChecked(), defaultValue);
    }
}

// Switches with nothing to act on on a Linux desktop: greyed, saying why, still showing what is stored.
TEST_F(SettingsViewTest, SwitchesWithNothingToActOnAreGreyedAndSayWhy) {
    const std::vector<std::pair<std::string, std::string>> greyed = {
        {"searchIncludesStatusItems", "not on the accessibility bus"},
        {"searchIncludesTrafficLightButtons", "cannot be told apart"},
        {"allowTemporaryHidingOfMenuBarIcon", "no way to drag an icon"},
        {"ignoreSafariTabsAndURLs", "no Safari on Linux"}};
    open();
    for (const auto& [name, reason] : greyed) {
        SCOPED_TRACE(name);
        auto* box = toggle(name);
        EXPECT_FALSE(box->isEnabled());
        QWidget* withTip = box->toolTip().isEmpty() ? box->parentWidget() : box;
        EXPECT_NE(withTip->toolTip().toStdString().find(reason), std::string::npos);
        box->click();
        EXPECT_FALSE(UserDefaults::standard().object(name)) << "a greyed switch writes nothing";
        const bool stored = box->isChecked();
        Setting<bool>(name, stored).set(!stored);
        EXPECT_EQ(box->isChecked(), !stored);
    }
    for (const char* name : {"searchIncludesNotifications", "searchIncludesDock", "hideMenuBarIcon"})
        EXPECT_TRUE(toggle(name)->isEnabled()) << name;
}

TEST_F(SettingsViewTest, TextsNameTheKeysOfALinuxKeyboard) {
    QString all;
    for (const char* pane : {"GeneralPane", "SearchPane", "LooksPane", "PositionPane", "ExtraPane"}) {
        all += labelTexts(pane);
        for (auto* box : open().findChild<QWidget*>(pane)->findChildren<QAbstractButton*>()) all += box->text() + "\n";
    }
    for (QChar symbol : {QChar(0x2318), QChar(0x2325), QChar(0x2303), QChar(0x21E7)})
        EXPECT_FALSE(all.contains(symbol)) << int(symbol.unicode());
    for (const char* text : {"Allow the copying of text and metadata with", "for links <span "
                             "style=\"font-family:monospace\">Ctrl+C</span> copies the descriptive text, while <span "
                             "style=\"font-family:monospace\">Ctrl+Shift+C</span> copies",
                             "by dragging it out of the Menu Bar while pressing Ctrl."})
        EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text;
}

// The texts name what a Linux desktop has: no macOS, no Homebrew, no menu bar along the screen's top.
TEST_F(SettingsViewTest, TextsSayNothingUntrueOnLinux) {
    QString all;
    for (const char* pane : {"GeneralPane", "SearchPane", "LooksPane", "PositionPane", "ExtraPane"}) {
        all += labelTexts(pane);
        auto* widget = open().findChild<QWidget*>(pane);
        for (auto* box : widget->findChildren<QAbstractButton*>()) all += box->text() + "\n" + box->toolTip() + "\n";
        for (auto* picker : widget->findChildren<QComboBox*>())
            for (int i = 0; i < picker->count(); ++i) all += picker->itemText(i) + "\n";
    }
    for (const char* untrue : {"macOS", "Homebrew", "left of Menu Bar", "right of Menu Bar", "left of the Menu Bar"})
        EXPECT_FALSE(all.contains(QString::fromUtf8(untrue))) << untrue;
    for (const char* text : {"the App Menus (in the window's Menu Bar)", "Desktop Selection color",
                             "other tools like your package manager."})
        EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text;
}

TEST_F(SettingsViewTest, EachPickerWritesItsCaseNameAndFollowsWritesFromElsewhere) {
    struct Row {
        std::string key;
        int index;
        std::string stored;
        std::string otherCase;
        std::string otherText;
    };
    const std::vector<Row> rows = {
        {"fuzzyMatchingFlavor", 1, "swiskyExtended", "swiskyClassic", "Swisky Classic"},
        {"inputPreset", 3, "invisibleMan", "alfred", "kinda Alfred"},
        {"targetsColor", 7, "custom", "belmoPastelPink", "Belmo Pastel Pink"},
        // Listed in reverse: the last item is the first case.
        {"hazeOverWindowStyle", 2, "onlyTargets", "fadeOutWholeScreen", "the whole screen"},
        {"inputPosition", 3, "aboveMouse", "fixed", "where you left it"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        picker(row.key)->setCurrentIndex(row.index);
        EXPECT_EQ(UserDefaults::standard().object(row.key), std::optional<Value>(row.stored));
        UserDefaults::standard().set(row.key, row.otherCase);
        EXPECT_EQ(picker(row.key)->currentText().toStdString(), row.otherText);
    }
}

TEST_F(SettingsViewTest, EachSliderWritesItsValueAndFollowsWritesFromElsewhere) {
    struct Row {
        std::string name;
        std::string key;
        int position;
        double stored;
        double elsewhere;
        int shownAt;
    };
    const std::vector<Row> rows = {
        {"inputTextSize", "inputTextSize", 5, 32, 48, 9},
        {"inputBackgroundOpacity", "inputBackgroundOpacity", 970, 0.97, 0.5, 500},
        {"inputCornerRadius", "inputCornerRadius", 940, 9.4, 15, 1500},
        {"inputBorderThickness", "inputBorderThickness", 43, 0.43, 10, 1000},
        {"targetsCustomColorHue", "targetsCustomColorHue", 700, 0.7, 0.25, 250},
        {"hazeOverWindowOpacity", "hazeOverWindowOpacity", 800, 0.9, 0.5, 400},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        slider(row.name)->setValue(row.position);
        // Exact: the presets compare these values for equality.
        EXPECT_EQ(UserDefaults::standard().object(row.key), std::optional<Value>(row.stored));
        UserDefaults::standard().set(row.key, row.elsewhere);
        EXPECT_EQ(slider(row.name)->value(), row.shownAt);
    }
}

TEST_F(SettingsViewTest, HueSliderWorksOnlyForTheCustomColourAndOpacityNotForNothing) {
    open();
    Settings::targetsColor().set(TargetsColor::custom);
    EXPECT_TRUE(slider("targetsCustomColorHue")->isEnabled());
    Settings::targetsColor().set(TargetsColor::accent);
    EXPECT_FALSE(slider("targetsCustomColorHue")->isEnabled());
    Settings::hazeOverWindowStyle().set(HazeOverWindowStyle::onlyTargets);
    EXPECT_FALSE(slider("hazeOverWindowOpacity")->isEnabled());
    Settings::hazeOverWindowStyle().set(HazeOverWindowStyle::fadeOutWholeScreen);
    EXPECT_TRUE(slider("hazeOverWindowOpacity")->isEnabled());
}

TEST_F(SettingsViewTest, SearchFootnotesFollowTheTrafficLightToggleAndTheFlavour) {
    open();
    auto texts = [&] { return labelTexts("SearchPane").toStdString(); };
    EXPECT_NE(texts().find("Apart from the Traffic Light Buttons, the search will always highlight the UI Elements "
                           "of the frontmost window."),
              std::string::npos);
    EXPECT_NE(texts().find("Swisky Classic matches against any part of a word."), std::string::npos);
    Settings::searchIncludesTrafficLightButtons().set(true);
    EXPECT_NE(texts().find("The search will always highlight the UI Elements of the frontmost window, including the "
                           "Traffic Light Buttons."),
              std::string::npos);
    EXPECT_EQ(texts().find("Apart from"), std::string::npos);
    picker("fuzzyMatchingFlavor")->setCurrentIndex(1);
    EXPECT_NE(texts().find("Swisky Extended is Swisky Classic plus a quick Fuzzy Matching."), std::string::npos);
    EXPECT_NE(texts().find("<span style=\"font-family:monospace\">hf</span>"), std::string::npos);
    EXPECT_EQ(texts().find("Swisky Classic matches"), std::string::npos);
}

TEST_F(SettingsViewTest, TheChosenFlavourReachesTheRunningEngine) {
    auto engine = std::make_shared<SwiskyEngine>(SearchEngine{}, AppCore::shared().engines());
    AppCore::shared().swiskyEngine = engine;
    AccessibilityElementSet elements;
    elements.append(swisky::testing::makeElement({.title = "hello friend"}));
    EXPECT_TRUE(engine->searchEngine().search(elements, "hf").empty());
    picker("fuzzyMatchingFlavor")->setCurrentIndex(1);
    EXPECT_EQ(engine->searchEngine().search(elements, "hf").size(), 1u);
    AppCore::shared().swiskyEngine.reset();
}

TEST_F(SettingsViewTest, WithoutAnEngineTheFlavourIsStillStored) {
    picker("fuzzyMatchingFlavor")->setCurrentIndex(1);
    EXPECT_EQ(Settings::fuzzyMatchingFlavor().get(), FuzzyMatchingFlavor::swiskyExtended);
}

// Stored values of the wrong type, out of range or naming no case: the nearest valid value or the
// default is shown, nothing is written, nothing breaks.
TEST_F(SettingsViewTest, BadStoredValuesShowTheDefaultOrNearestValueAndStayUntouched) {
    const std::vector<std::pair<std::string, Value>> bad = {
        {"targetsCustomColorHue", 7.0},
        {"inputBackgroundOpacity", -1.0},
        {"inputTextSize", 10000.0},
        {"inputCornerRadius", std::string("round")},
        {"inputBorderThickness", std::numeric_limits<double>::quiet_NaN()},
        {"hazeOverWindowOpacity", true},
        {"targetsColor", std::string("blue")},
        {"inputPreset", std::string("Swisky")},
        {"inputPosition", 3.0},
        {"hazeOverWindowStyle", std::string("")},
        {"fuzzyMatchingFlavor", std::string("swiskyextended")},
        {"searchIncludesDock", std::string("yes")},
        {"dontFlushTheInput", 2.5},
    };
    for (const auto& [key, value] : bad) UserDefaults::standard().set(key, value);
    auto& view = open();
    const std::vector<Shown> expected = {
        {"targetsCustomColorHue", 1.0},
        {"inputBackgroundOpacity", 0.0},
        {"inputTextSize", 1.0},
        {"inputCornerRadius", 6.0 / 15},
        {"inputBorderThickness", 2.0 / 10},
        {"hazeOverWindowOpacity", (0.2 - 0.1) / 0.8},
        {"targetsColor", std::string("Desktop Selection color")},
        {"inputPreset", std::string("Swisky")},
        {"inputPosition", std::string("above the frontmost window")},
        {"hazeOverWindowStyle", std::string("everything except the Dock, the Menu Bars, and the frontmost app")},
        {"fuzzyMatchingFlavor", std::string("Swisky Classic")},
        {"searchIncludesDock", false},
        {"dontFlushTheInput", false},
    };
    for (const auto& shown : expected) expectShows(view, shown);
    for (const auto& [key, value] : bad) {
        SCOPED_TRACE(key);
        auto now = UserDefaults::standard().object(key);
        ASSERT_TRUE(now);
        if (value.isNumber() && std::isnan(*value.asNumber())) EXPECT_TRUE(std::isnan(*now->asNumber()));
        else EXPECT_EQ(*now, value);
    }
}

}  // namespace
}  // namespace swisky
