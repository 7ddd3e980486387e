#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/AppCore.h"
#include "storedsettings/Settings.h"
#include "display/DisplayEngine.h"
#include "engine/HazeOverWindow.h"
#include "platform/WindowList.h"
#include "support/SimCoreTest.h"

namespace swisky {
namespace {

// Screen A (first, 1440 x 900) and screen B to its right (1920 x 1200); an editor whose main
// window (number 10) is on B, in front of another window of its own; the menu bar above all.
class HazeOverWindowTest : public SimCoreTest {
protected:
    static constexpr CGRect kScreenA{{0, 0}, {1440, 900}};
    static constexpr CGRect kScreenB{{1440, -300}, {1920, 1200}};
    static constexpr pid_t kEditor = 100, kSwisky = 500;
    static constexpr CGWindowID kMenuBar = 1, kEditorWindow = 10, kEditorBack = 11, kOurSettings = 20, kOurStatusItem = 21;

    void SetUp() override {
        SimCoreTest::SetUp();
        sim->addScreen(kScreenA);
        sim->addScreen(kScreenB);
        sim->setOwnProcessIdentifier(kSwisky);
        sim->addProcess(kSwisky, "app.swisky.Swisky", "Swisky");
        editorWindow = sim->addProcess(kEditor, "com.example.Editor", "Editor").addWindow();
        editorWindow.setFrame(CGRectMake(1600, 200, 800, 600)).setWindowNumber(kEditorWindow).set("AXFullScreen", false);
        sim->addWindowInfo({kMenuBar, 0, CGRectMake(0, 0, 1440, 24), 25, "Menu Bar"});
        sim->addWindowInfo({kEditorWindow, kEditor, CGRectMake(1600, 200, 800, 600), 0, "Editor"});
        sim->addWindowInfo({kEditorBack, kEditor, CGRectMake(1500, 100, 800, 600), 0, "Editor"});
        sim->setFocusedApplication(kEditor);
        sim->setFrontmost(kEditor);
        Settings::hazeOverWindowOpacity().set(0.35);
        haze = std::make_unique<HazeOverWindow>(AppCore::shared().engines());
    }

    void TearDown() override {
        haze.reset();
        SimCoreTest::TearDown();
    }

    // Window numbers front to back, the haze-over window as 0.
    std::vector<std::int64_t> order() {
        std::vector<std::int64_t> numbers;
        const ValueList list = sim->windowList().value();
        for (const Value& entry : list) {
            auto number = *entry.valueForKey(kCGWindowNumber).asInteger();
            numbers.push_back(number == haze->panel().windowNumber() ? 0 : number);
        }
        return numbers;
    }

    SimNode editorWindow;
    std::unique_ptr<HazeOverWindow> haze;
};

TEST_F(HazeOverWindowTest, EachStyleDimsTheFrontmostWindowsScreenDirectlyBelowIt) {
    struct Case {
        HazeOverWindowStyle style;
        int level;
        std::vector<std::int64_t> order;
    };
    for (const auto& c : {Case{HazeOverWindowStyle::fadeOutWholeScreen, 1000, {0, kMenuBar, kEditorWindow, kEditorBack}},
                          Case{HazeOverWindowStyle::fadeOutExceptDockMenuBarAndFrontmostApp, 0,
                               {kMenuBar, kEditorWindow, 0, kEditorBack}}}) {
        SCOPED_TRACE(std::string(rawValue(c.style)));
        Settings::hazeOverWindowStyle().set(c.style);
        haze->setAlphaValue(0);
        haze->hazeOver();
        EXPECT_EQ(haze->panel().level(), c.level);
        EXPECT_DOUBLE_EQ(haze->alphaValue(), 0.35);
        EXPECT_EQ(haze->panel().frame(), kScreenB);
        EXPECT_TRUE(haze->panel().isVisible());
        // Whole screen: below the editor's window in its own level, which puts it above every
        // lower level; the list shows it in front of the menu bar.
        EXPECT_EQ(order(), c.order);
    }
}

// A hand-edited opacity must not black out the screen: the haze reads what the opacity slider shows.
TEST_F(HazeOverWindowTest, AStoredOpacityOutsideTheSlidersRangeDimsAtItsNearestEnd) {
    for (auto [stored, alpha] : std::vector<std::pair<Value, double>>{{1e300, 0.9}, {-1.0, 0.1}, {"dark", 0.2}}) {
        UserDefaults::standard().set("hazeOverWindowOpacity", stored);
        haze->hazeOver();
        EXPECT_DOUBLE_EQ(haze->alphaValue(), alpha);
    }
}

TEST_F(HazeOverWindowTest, AFullScreenWindowIsNeverDimmed) {
    haze->hazeOver();
    haze->fadeOut();
    loop->advance(1);
    editorWindow.set("AXFullScreen", true);
    DisplayEngine{}.forgetFocusedObjects();
    Settings::hazeOverWindowStyle().set(HazeOverWindowStyle::fadeOutWholeScreen);

    haze->hazeOver();
    EXPECT_EQ(haze->panel().level(), 0);
    EXPECT_DOUBLE_EQ(haze->alphaValue(), 0);
    EXPECT_EQ(order(), (std::vector<std::int64_t>{kMenuBar, kEditorWindow, 0, kEditorBack}));
}

TEST_F(HazeOverWindowTest, WithoutAWindowTheMainScreenIsDimmedInFront) {
    sim->process(kEditor).set("AXMainWindow", Value()).set("AXFocusedWindow", Value());
    haze->hazeOver();
    EXPECT_EQ(haze->panel().frame(), kScreenA);
    EXPECT_EQ(order(), (std::vector<std::int64_t>{kMenuBar, 0, kEditorWindow, kEditorBack}));
}

TEST_F(HazeOverWindowTest, MissingCoreOrProcessLeavesTheWindowAlone) {
    struct Case {
        const char* name;
        std::function<void()> stage;
    };
    for (const auto& c : {Case{"no display engine", [] { AppCore::shared().displayEngine.reset(); }},
                          Case{"no focused application", [this] { sim->setFocusedApplication(std::nullopt); }},
                          Case{"focused process not running", [this] { sim->setFocusedApplication(999); }}}) {
        SCOPED_TRACE(c.name);
        c.stage();
        haze->hazeOver();
        EXPECT_FALSE(haze->panel().isVisible());
        EXPECT_EQ(haze->panel().frame(), CGRect{});
        SetUp();
    }
}

TEST_F(HazeOverWindowTest, WithOurselvesFrontmostItGoesBelowOurBackmostWindowOutsideTheStatusLayer) {
    sim->process(kSwisky).addWindow().setFrame(CGRectMake(100, 100, 600, 400)).setWindowNumber(kOurSettings).set(
        "AXFullScreen", false);
    sim->setFrontmost(kSwisky);
    haze->hazeOver();
    EXPECT_FALSE(haze->panel().isVisible()) << "no window of ours: not ordered";

    sim->addWindowInfo({kOurSettings, kSwisky, CGRectMake(100, 100, 600, 400), 0, "Swisky"});
    sim->addWindowInfo({kOurStatusItem, kSwisky, CGRectMake(1300, 0, 24, 24), 25, "Swisky"});
    haze->hazeOver();
    EXPECT_EQ(haze->panel().frame(), kScreenA) << "our own window decides the screen";
    EXPECT_EQ(order(), (std::vector<std::int64_t>{kMenuBar, kEditorWindow, kEditorBack, kOurSettings, 0, kOurStatusItem}));

    haze->hazeOver();
    EXPECT_EQ(order(), (std::vector<std::int64_t>{kMenuBar, kEditorWindow, kEditorBack, kOurSettings, 0, kOurStatusItem}))
        << "now our backmost window is the haze itself: it stays";
}

TEST_F(HazeOverWindowTest, FadeOutKeepsTheWindowInTheListTransparent) {
    haze->hazeOver();
    haze->fadeOut();
    loop->advance(1);
    EXPECT_DOUBLE_EQ(haze->alphaValue(), 0);
    EXPECT_TRUE(haze->panel().isVisible());
    EXPECT_EQ(order(), (std::vector<std::int64_t>{kMenuBar, kEditorWindow, 0, kEditorBack}));
}

}  // namespace
}  // namespace swisky
