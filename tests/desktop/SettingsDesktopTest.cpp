#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include "DesktopTestSupport.h"
#include "Hands.h"
#include "TheInputWiring.h"
#include "app/SettingsScene.h"
#include "core/OpenSettingsWindow.h"
#include "core/ToggleWith.h"
#include "platform/GlobalShortcutRegistry.h"
#include "platform/Panel.h"
#include "foundation/UserDefaults.h"
#include "input/LocalMonitorController.h"
#include "input/TheInput.h"
#include "input/ToggleTheInput.h"
#include "X11Grabs.h"
#include "settings/InputPreviews.h"
#include "settings/PositionPane.h"
#include "settings/SettingsView.h"
#include "settings/ShortcutRecorder.h"

namespace swisky::desktop {
namespace {

// The settings window on the real desktop, opened the way the application opens it, with the global
// shortcut held by the registry as the core holds it.
class SettingsDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
        registry().removeAllHandlers();
        registry().setEnabled(true);
        registry().onKeyDown(toggleWith(), [this] { ++toggles; });
        ASSERT_EQ(registry().grabState("toggleWith"), GlobalShortcutGrab::grabbed);
        scene = std::make_unique<SettingsScene>();
        openSettingsWindow();
        ASSERT_NE(scene->window(), nullptr);
        ASSERT_TRUE(waitUntil([&] { return scene->window()->isActiveWindow(); }, 5s));
    }
    void TearDown() override {
        scene.reset();
        registry().removeAllHandlers();
    }
    static GlobalShortcutRegistry& registry() { return GlobalShortcutRegistry::shared(); }
    bool togglesBecome(int count) {
        return waitUntil([&] { return toggles >= count; }, 5s) && !waitUntil([&] { return toggles > count; }, kQuietTime);
    }
    CGPoint centreOf(QWidget* widget) {
        QPoint centre = widget->mapToGlobal(widget->rect().center());
        return {double(centre.x()), double(centre.y())};
    }

    std::unique_ptr<SettingsScene> scene;
    int toggles = 0;
};

TEST_F(SettingsDesktopTest, EveryPaneShownWholeInAWindowOfItsSize) {
    auto* view = scene->window();
    const char* names[] = {"general", "search", "looks", "position", "extra"};
    QDir().mkpath(SWISKY_ARTIFACTS_DIR);
    for (int i = 0; i < view->tabs()->count(); ++i) {
        SCOPED_TRACE(names[i]);
        view->tabs()->setCurrentIndex(i);
        runEventsFor(kDrawTime);
        QWidget* page = view->tabs()->widget(i);
        // The page is as tall as its content asks: nothing is cut, no empty band below.
        EXPECT_GE(page->height(), page->sizeHint().height());
        EXPECT_LE(page->height(), page->sizeHint().height() + 4);
        EXPECT_EQ(view->size(), view->sizeHint());
        QPixmap shot = view->screen()->grabWindow(view->winId());
        EXPECT_TRUE(shot.save(QString(SWISKY_ARTIFACTS_DIR) + "/settings-pane-" + names[i] + ".png"));
    }
}

TEST_F(SettingsDesktopTest, ARecordedShortcutOpensTheInputAtOnceAndTheOldOneNoLonger) {
    ASSERT_TRUE(runTool("xdotool", {"key", "--clearmodifiers", "ctrl+shift+space"}));
    ASSERT_TRUE(togglesBecome(1));

    auto* recorder = scene->window()->findChild<ShortcutRecorder*>();
    ASSERT_NE(recorder, nullptr);
    clickAt(centreOf(recorder->recordButton()));
    ASSERT_TRUE(waitUntil([&] { return recorder->isRecording(); }, 5s));
    // Ctrl-Alt-K pressed on the keyboard (XTest), as the user would.
    ASSERT_TRUE(runTool("xdotool", {"key", "--clearmodifiers", "ctrl+alt+k"}));
    ASSERT_TRUE(waitUntil([&] { return !recorder->isRecording(); }, 5s));
    EXPECT_EQ(recorder->recordButton()->text().toStdString(), "Ctrl+Alt+K");
    EXPECT_EQ(registry().grabState("toggleWith"), GlobalShortcutGrab::grabbed);
    EXPECT_EQ(toggles, 1);

    ASSERT_TRUE(runTool("xdotool", {"key", "--clearmodifiers", "ctrl+alt+k"}));
    EXPECT_TRUE(togglesBecome(2));
    ASSERT_TRUE(runTool("xdotool", {"key", "--clearmodifiers", "ctrl+shift+space"}));
    EXPECT_TRUE(togglesBecome(2));
}

TEST_F(SettingsDesktopTest, ACombinationAnotherClientHoldsIsRefusedAndTheOldOneStays) {
    // Another X client holds Ctrl-Alt-J (J is virtual key 38).
    auto other = std::make_unique<ShortcutHeldByAnotherClient>(
        GlobalShortcut{38, kCGEventFlagMaskCommand | kCGEventFlagMaskAlternate});
    ASSERT_TRUE(other->holds());

    auto* recorder = scene->window()->findChild<ShortcutRecorder*>();
    clickAt(centreOf(recorder->recordButton()));
    ASSERT_TRUE(waitUntil([&] { return recorder->isRecording(); }, 5s));
    ASSERT_TRUE(runTool("xdotool", {"key", "--clearmodifiers", "ctrl+alt+j"}));
    ASSERT_TRUE(waitUntil([&] { return !recorder->isRecording(); }, 5s));
    EXPECT_EQ(recorder->warning().toStdString(),
              "Ctrl+Alt+J is already used by another program. Your shortcut was not changed.");
    EXPECT_EQ(recorder->recordButton()->text().toStdString(), "Ctrl+Shift+Space");
    scene->window()->screen()->grabWindow(scene->window()->winId())
        .save(QString(SWISKY_ARTIFACTS_DIR) + "/settings-shortcut-taken.png");

    ASSERT_TRUE(runTool("xdotool", {"key", "--clearmodifiers", "ctrl+shift+space"}));
    EXPECT_TRUE(togglesBecome(1));
    other.reset();
}

// The shortcut pressed with the settings window in front: the word typed goes to The Input, not to
// the focused picker (whose keyboard search would have changed the setting), Escape closes The
// Input, and the settings window is active again on the same pane, picker and choice.
TEST_F(SettingsDesktopTest, OverTheSettingsWindowTheInputTakesTheKeysAndTheWindowStaysAsItWas) {
    TheInputWiring wiring;
    wiring.wire();
    installLocalMonitor();
    registry().removeAllHandlers();
    registry().onKeyDown(toggleWith(), toggleShortcutKeyDown(wiring.engine, wiring.theInput));
    auto* view = scene->window();
    auto* picker = view->findChild<QComboBox*>("fuzzyMatchingFlavor");
    ASSERT_NE(picker, nullptr);
    for (int i = 0; i < view->tabs()->count(); ++i)
        if (view->tabs()->widget(i)->isAncestorOf(picker)) view->tabs()->setCurrentIndex(i);
    const int pane = view->tabs()->currentIndex();
    ASSERT_TRUE(waitUntil([&] { return picker->isVisible(); }, 5s));
    picker->setFocus();
    ASSERT_TRUE(waitUntil([&] { return view->isActiveWindow() && picker->hasFocus(); }, 5s));
    const int choice = picker->currentIndex();
    runEventsFor(kQuietTime);  // the shortcut's grab has followed the focus to the settings window

    Hands hands;
    hands.down("Control_L").wait(10ms).down("Shift_L").wait(10ms).down("space").wait(140ms).up("space").wait(10ms)
        .up("Shift_L").up("Control_L").type("save", 20ms).perform();
    EXPECT_TRUE(waitUntil([&] { return wiring.theInput->value.get() == "save"; }, 2s))
        << "The Input holds \"" << wiring.theInput->value.get() << "\"";
    hands.down("Escape").wait(60ms).up("Escape").perform();
    EXPECT_TRUE(waitUntil([&] { return !wiring.theInput->isVisible(); }, 2s)) << "Escape did not close The Input";
    EXPECT_TRUE(waitUntil([&] { return view->isActiveWindow() && picker->hasFocus(); }, 2s))
        << "the settings window did not get its focus back";
    EXPECT_EQ(view->tabs()->currentIndex(), pane);
    EXPECT_EQ(picker->currentIndex(), choice) << "the letters changed the setting";

    wiring.theInput->hide();
    wiring.unwire([] {
        runEventsFor(std::chrono::milliseconds(100));
        removeLocalMonitor();
        AppCore::shared().localMonitorController.reset();
    });
    EXPECT_EQ(modifierKeysDown(), std::vector<std::string>{}) << "a modifier was left down";
    releaseModifierKeys();
}

// "above the current input" chosen in the Position pane: the preview opens The Input above the
// picker, which has the focus. Our own accessibility is answered by our main thread: asked over the
// bus, it came only after the preview had opened The Input where it stood, and then named The
// Input's own field as the focused one.
TEST_F(SettingsDesktopTest, ThePositionPreviewAboveTheInputOpensAboveThePicker) {
    TheInputWiring wiring;
    wiring.wire();
    auto* view = scene->window();
    auto* pane = view->findChild<PositionPane*>();
    ASSERT_NE(pane, nullptr);
    for (int i = 0; i < view->tabs()->count(); ++i)
        if (view->tabs()->tabText(i) == "Position") view->tabs()->setCurrentIndex(i);
    ASSERT_TRUE(waitUntil([&] { return pane->isVisible(); }, 5s));
    auto* picker = pane->findChild<QComboBox*>("inputPosition");
    ASSERT_NE(picker, nullptr);
    picker->setFocus();
    ASSERT_TRUE(waitUntil([&] { return picker->hasFocus(); }, 5s));
    runEventsFor(kDrawTime);  // our front window is read in the background when it comes to the front
    Panel& panel = wiring.theInput->panel();
    panel.setFrame({{300, 300}, panel.frame().size}, false);
    const auto position = wiring.theInput->inputPosition.get();

    picker->setCurrentIndex(picker->findData(QStringLiteral("aboveInput")));
    ASSERT_TRUE(wiring.theInput->isVisible());
    runEventsFor(kDrawTime);  // time for a late answer to move it, were one on its way
    saveScreenshot("position-preview-above-input");

    const QPoint corner = picker->mapToGlobal(QPoint(0, 0));
    const double firstScreenHeight = NSScreen::screens().front().frame.height();
    EXPECT_TRUE(wiring.theInput->isVisible());
    EXPECT_NEAR(panel.frame().minX(), corner.x(), 1);
    EXPECT_NEAR(panel.frame().minY(), firstScreenHeight - corner.y(), 1) << "its bottom edge on the picker's top";
    // The preview's pending hide and the settings outlive this test.
    if (auto& timer = positionPreviewTimer()) timer->invalidate();
    wiring.theInput->hide();
    wiring.theInput->inputPosition.set(position);
    wiring.unwire([] { runEventsFor(std::chrono::milliseconds(100)); });
}

}  // namespace
}  // namespace swisky::desktop
