#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

#include "core/ToggleWith.h"
#include "platform/GlobalShortcutRegistry.h"
#include "settings/ShortcutRecorder.h"
#include "settings/ShortcutText.h"
#include "support/SimCoreTest.h"

namespace swisky {
namespace {

constexpr CGEventFlags kCommandShift = kCGEventFlagMaskCommand | kCGEventFlagMaskShift;
constexpr CGEventFlags kCommandOption = kCGEventFlagMaskCommand | kCGEventFlagMaskAlternate;
constexpr std::int64_t kVirtualKeyK = 40;

// Key names come from the keyboard layout of the (sim) platform.
class ShortcutTextTest : public SimTest {};

TEST_F(ShortcutTextTest, CombinationsReadInLinuxNotation) {
    const std::vector<std::pair<GlobalShortcut, std::string>> cases = {
        {{49, kCommandShift}, "Ctrl+Shift+Space"},
        {{0, kCGEventFlagMaskControl | kCGEventFlagMaskAlternate}, "Alt+Super+A"},
        {{kVirtualKeyK, kCommandOption}, "Ctrl+Alt+K"},
        {{96, 0}, "F5"},
        {{43, kCGEventFlagMaskCommand}, "Ctrl+,"},
        {{36, kCGEventFlagMaskControl}, "Super+Return"},
        {{300, kCGEventFlagMaskCommand}, "Ctrl+Key 300"},
        {{-5, 0}, "Key -5"},
    };
    for (const auto& [shortcut, text] : cases) EXPECT_EQ(shortcutDisplayText(shortcut), text);
}

TEST_F(ShortcutTextTest, KeysComeFromXKeyCodesWhereThereAreAnyElseFromQtsKey) {
    EXPECT_EQ(virtualKeyOfKeyEvent(Qt::Key_Space, 65, true), CGKeyCode(49));
    // Shift+1 is "!" to Qt; the X key code still names the key.
    EXPECT_EQ(virtualKeyOfKeyEvent(Qt::Key_Exclam, 10, true), CGKeyCode(18));
    EXPECT_EQ(virtualKeyOfKeyEvent(Qt::Key_K, 0, false), CGKeyCode(kVirtualKeyK));
    EXPECT_EQ(virtualKeyOfKeyEvent(Qt::Key_F5, 0, false), CGKeyCode(96));
    EXPECT_EQ(virtualKeyOfKeyEvent(Qt::Key_Exclam, 0, false), std::nullopt);
}

TEST_F(ShortcutTextTest, AKeyNeedsCtrlAltOrSuperUnlessItIsAFunctionKey) {
    EXPECT_TRUE(acceptsAsGlobalShortcut({49, kCommandShift}));
    EXPECT_TRUE(acceptsAsGlobalShortcut({0, kCGEventFlagMaskControl}));
    EXPECT_TRUE(acceptsAsGlobalShortcut({96, 0}));
    EXPECT_FALSE(acceptsAsGlobalShortcut({0, 0}));
    EXPECT_FALSE(acceptsAsGlobalShortcut({0, kCGEventFlagMaskShift}));
    EXPECT_FALSE(acceptsAsGlobalShortcut({49, 0}));
}

// A recorder for toggleWith on the sim desktop, whose registry holds the shortcut as the core would.
class ShortcutRecorderTest : public SimCoreTest {
protected:
    void SetUp() override {
        SimCoreTest::SetUp();
        GlobalShortcutRegistry::shared().onKeyDown(toggleWith(), [this] { ++toggles; });
        recorder = std::make_unique<ShortcutRecorder>(toggleWith());
    }
    void TearDown() override {
        recorder.reset();
        GlobalShortcutRegistry::shared().removeAllHandlers();
        SimCoreTest::TearDown();
    }

    std::optional<Value> storedValue() const {
        return UserDefaults::standard().object(globalShortcutDefaultsKey("toggleWith"));
    }
    void press(int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(recorder->recordButton(), &down);
    }
    std::string buttonText() const { return recorder->recordButton()->text().toStdString(); }

    std::unique_ptr<ShortcutRecorder> recorder;
    int toggles = 0;
};

TEST_F(ShortcutRecorderTest, ARecordedCombinationIsStoredInTheRegistrysFormAndWorksAtOnce) {
    EXPECT_EQ(buttonText(), "Ctrl+Shift+Space");
    recorder->recordButton()->click();
    EXPECT_TRUE(recorder->isRecording());
    // Held modifiers show while the key is awaited; the old shortcut is let go meanwhile.
    EXPECT_FALSE(GlobalShortcutRegistry::shared().isEnabled());
    // As X11 reports it: the state before the press; Qt adds the key's own modifier.
    press(Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(buttonText(), "Ctrl+\u2026");
    press(Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);

    EXPECT_FALSE(recorder->isRecording());
    EXPECT_TRUE(GlobalShortcutRegistry::shared().isEnabled());
    ASSERT_TRUE(storedValue());
    ASSERT_TRUE(storedValue()->asText());
    EXPECT_EQ(*storedValue()->asText(), R"({"carbonKeyCode":40,"carbonModifiers":2304})");
    EXPECT_EQ(buttonText(), "Ctrl+Alt+K");
    EXPECT_TRUE(recorder->warning().isEmpty());

    sim->globalShortcuts().press({kVirtualKeyK, kCommandOption});
    EXPECT_EQ(toggles, 1);
    sim->globalShortcuts().press({49, kCommandShift});
    EXPECT_EQ(toggles, 1);
}

TEST_F(ShortcutRecorderTest, ClearingStoresFalseAndNothingOpensTheInputAnyMore) {
    recorder->clearButton()->click();
    EXPECT_EQ(storedValue(), std::optional<Value>(false));
    EXPECT_EQ(buttonText(), "Record Shortcut");
    EXPECT_FALSE(recorder->clearButton()->isEnabled());
    sim->globalShortcuts().press({49, kCommandShift});
    EXPECT_EQ(toggles, 0);
}

TEST_F(ShortcutRecorderTest, ACombinationThatCannotBeHadIsRefusedPlainlyAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(SimGlobalShortcuts&)> stage;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"no window system", [](SimGlobalShortcuts& s) { s.setUnavailable(true); },
         "Ctrl+Alt+K cannot be used on this desktop. Your shortcut was not changed."},
        {"taken", [](SimGlobalShortcuts& s) { s.takeByOtherProgram({kVirtualKeyK, kCommandOption}); },
         "Ctrl+Alt+K is already used by another program. Your shortcut was not changed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto before = storedValue();
        c.stage(sim->globalShortcuts());
        recorder->recordButton()->click();
        press(Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(recorder->warning().toStdString(), c.warning);
        EXPECT_EQ(storedValue(), before);
        EXPECT_EQ(buttonText(), "Ctrl+Shift+Space");
        sim->globalShortcuts().setUnavailable(false);
    }
    // The shortcut kept still works.
    sim->globalShortcuts().press({49, kCommandShift});
    EXPECT_EQ(toggles, 1);
}

TEST_F(ShortcutRecorderTest, APlainKeyIsRefusedAndEscapeCancels) {
    auto before = storedValue();
    recorder->recordButton()->click();
    press(Qt::Key_A, Qt::ShiftModifier);
    EXPECT_FALSE(recorder->warning().isEmpty());
    EXPECT_EQ(storedValue(), before);
    recorder->recordButton()->click();
    press(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_TRUE(GlobalShortcutRegistry::shared().isEnabled());
    EXPECT_EQ(storedValue(), before);
    EXPECT_EQ(buttonText(), "Ctrl+Shift+Space");
}

TEST_F(ShortcutRecorderTest, AShortcutStoredElsewhereShows) {
    UserDefaults::standard().set(globalShortcutDefaultsKey("toggleWith"),
                                 globalShortcutStoredValue(GlobalShortcut{0, kCGEventFlagMaskControl}));
    EXPECT_EQ(buttonText(), "Super+A");
    UserDefaults::standard().set(globalShortcutDefaultsKey("toggleWith"), std::string("not json"));
    EXPECT_EQ(buttonText(), "Record Shortcut");
}

}  // namespace
}  // namespace swisky
