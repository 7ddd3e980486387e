#include <gtest/gtest.h>

#include "DesktopTestSupport.h"
#include "Hands.h"
#include "core/ToggleWith.h"
#include "platform/GlobalShortcutRegistry.h"
#include "platform/Platform.h"
#include "X11Grabs.h"

namespace swisky::desktop {
namespace {

// Ctrl-Shift-Space on the X keyboard is the default shortcut (Command is Ctrl).
const std::vector<std::string> kDefaultKeys{"key", "--clearmodifiers", "ctrl+shift+space"};

class GlobalShortcutsDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserDefaults::standard().remove(globalShortcutDefaultsKey("toggleWith"));
        registry().removeAllHandlers();
        registry().setEnabled(true);
        registry().onKeyDown(toggleWith(), [this] { ++presses; });
        ASSERT_EQ(registry().grabState("toggleWith"), GlobalShortcutGrab::grabbed);
    }
    void TearDown() override {
        registry().removeAllHandlers();
        EXPECT_EQ(modifierKeysDown(), std::vector<std::string>{}) << "a modifier was left down";
    }
    static GlobalShortcutRegistry& registry() { return GlobalShortcutRegistry::shared(); }
    bool pressesBecome(int count) {
        return waitUntil([&] { return presses >= count; }, 5s) && !waitUntil([&] { return presses > count; }, kQuietTime);
    }
    int presses = 0;
};

TEST_F(GlobalShortcutsDesktopTest, ThePressedShortcutCallsTheHandlerOnceWithOrWithoutCapsLock) {
    ASSERT_TRUE(runTool("xdotool", kDefaultKeys));
    EXPECT_TRUE(pressesBecome(1));

    ASSERT_TRUE(runTool("xdotool", {"key", "Caps_Lock"}));
    ASSERT_TRUE(runTool("xdotool", kDefaultKeys));
    runTool("xdotool", {"key", "Caps_Lock"});
    EXPECT_TRUE(pressesBecome(2));

    // Another combination is not ours.
    ASSERT_TRUE(runTool("xdotool", {"key", "ctrl+space"}));
    EXPECT_TRUE(pressesBecome(2));
}

TEST_F(GlobalShortcutsDesktopTest, AHeldKeyIsOnePressWhateverItsRepeats) {
    ASSERT_TRUE(runTool("xdotool", {"keydown", "ctrl+shift+space", "sleep", "1.2", "keyup", "ctrl+shift+space"}));
    EXPECT_TRUE(pressesBecome(1));
}

TEST_F(GlobalShortcutsDesktopTest, SwitchedOffTheKeysGoToOtherClientsAndARecordedShortcutMovesTheGrab) {
    registry().setEnabled(false);
    // With the switch off another client can take the combination: nothing of ours is left on it.
    auto other = std::make_unique<ShortcutHeldByAnotherClient>(*toggleWith().defaultShortcut);
    EXPECT_TRUE(other->holds());

    // Switched on again while the other holds it: taken, reported, no crash.
    registry().setEnabled(true);
    EXPECT_EQ(registry().grabState("toggleWith"), GlobalShortcutGrab::taken);

    // The user records Ctrl-Alt-F (F is virtual key 3): grabbed at once.
    UserDefaults::standard().set(globalShortcutDefaultsKey("toggleWith"),
                                 globalShortcutStoredValue(GlobalShortcut{3, kCGEventFlagMaskCommand | kCGEventFlagMaskAlternate}));
    EXPECT_EQ(registry().grabState("toggleWith"), GlobalShortcutGrab::grabbed);
    ASSERT_TRUE(runTool("xdotool", {"key", "--clearmodifiers", "ctrl+alt+f"}));
    EXPECT_TRUE(pressesBecome(1));
    other.reset();
}

}  // namespace
}  // namespace swisky::desktop
