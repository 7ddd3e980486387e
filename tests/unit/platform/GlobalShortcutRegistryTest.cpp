#include <gtest/gtest.h>

#include "core/ToggleWith.h"
#include "platform/GlobalShortcutRegistry.h"
#include "support/SimTest.h"

namespace swisky {
namespace {

const GlobalShortcut kDefault = *toggleWith().defaultShortcut;
const GlobalShortcut kRecorded{3, kCGEventFlagMaskControl | kCGEventFlagMaskAlternate};  // F with two modifiers

class GlobalShortcutRegistryTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
    }
    GlobalShortcutRegistry& registry() { return GlobalShortcutRegistry::shared(); }
    SimGlobalShortcuts& desktop() { return sim->globalShortcuts(); }
    void record(const std::optional<GlobalShortcut>& shortcut) {
        UserDefaults::standard().set(globalShortcutDefaultsKey("toggleWith"), globalShortcutStoredValue(shortcut));
    }
    void countPresses() {
        registry().onKeyDown(toggleWith(), [this] { ++presses; });
    }
    int presses = 0;
};

TEST_F(GlobalShortcutRegistryTest, AHandlerGrabsTheDefaultAndRunsOncePerPressWhateverTheRepeats) {
    desktop().press(kDefault);
    countPresses();
    EXPECT_EQ(desktop().grabs(), std::vector<GlobalShortcut>{kDefault});
    EXPECT_EQ(registry().grabState("toggleWith"), GlobalShortcutGrab::grabbed);
    // The default is stored on first use.
    EXPECT_TRUE(UserDefaults::standard().contains(globalShortcutDefaultsKey("toggleWith")));

    desktop().press(kDefault, 5);
    desktop().press(kDefault);
    EXPECT_EQ(presses, 2);
}

TEST_F(GlobalShortcutRegistryTest, RemovingAllHandlersThenAddingOneLeavesExactlyOne) {
    for (int start = 0; start < 3; ++start) {
        registry().setEnabled(true);
        registry().removeAllHandlers();
        countPresses();
    }
    EXPECT_EQ(registry().handlerCount("toggleWith"), 1u);
    desktop().press(kDefault);
    EXPECT_EQ(presses, 1);

    registry().removeAllHandlers();
    EXPECT_TRUE(desktop().grabs().empty());
    EXPECT_EQ(registry().grabState("toggleWith"), GlobalShortcutGrab::none);
}

TEST_F(GlobalShortcutRegistryTest, TheSwitchLetsGoOfTheKeysAndTakesThemBack) {
    countPresses();
    registry().setEnabled(false);
    EXPECT_TRUE(desktop().grabs().empty());
    EXPECT_FALSE(registry().keyDown(kDefault));  // a key reaching us meanwhile runs nothing
    registry().setEnabled(true);
    desktop().press(kDefault);
    EXPECT_EQ(presses, 1);
}

TEST_F(GlobalShortcutRegistryTest, ARecordedShortcutIsGrabbedAtOnceInPlaceOfTheOld) {
    countPresses();
    std::vector<GlobalShortcutGrab> seen;
    registry().observeGrabState([&](const std::string& name) { seen.push_back(registry().grabState(name)); });

    record(kRecorded);
    EXPECT_EQ(desktop().grabs(), std::vector<GlobalShortcut>{kRecorded});
    desktop().press(kDefault);
    desktop().press(kRecorded);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(seen, std::vector<GlobalShortcutGrab>{GlobalShortcutGrab::grabbed});

    record(std::nullopt);  // cleared: nothing is grabbed, and the default does not come back
    EXPECT_TRUE(desktop().grabs().empty());
    EXPECT_EQ(registry().grabState("toggleWith"), GlobalShortcutGrab::none);
    registry().setEnabled(false);
    registry().setEnabled(true);
    EXPECT_TRUE(desktop().grabs().empty());
}

TEST_F(GlobalShortcutRegistryTest, ACombinationHeldByAnotherProgramIsReportedTaken) {
    desktop().takeByOtherProgram(kRecorded);
    countPresses();
    std::vector<std::string> told;
    registry().observeGrabState([&](const std::string& name) { told.push_back(name); });

    record(kRecorded);
    EXPECT_EQ(registry().grabState("toggleWith"), GlobalShortcutGrab::taken);
    EXPECT_EQ(told, std::vector<std::string>{"toggleWith"});
    EXPECT_TRUE(desktop().grabs().empty());  // the old one was let go

    record(kDefault);  // back to a free one
    EXPECT_EQ(registry().grabState("toggleWith"), GlobalShortcutGrab::grabbed);
    desktop().press(kDefault);
    EXPECT_EQ(presses, 1);
}

TEST_F(GlobalShortcutRegistryTest, WithoutAWindowSystemTheShortcutIsUnavailable) {
    desktop().setUnavailable(true);
    countPresses();
    EXPECT_EQ(registry().grabState("toggleWith"), GlobalShortcutGrab::unavailable);
}

TEST_F(GlobalShortcutRegistryTest, AHandlerMayReplaceTheHandlersWhileRunning) {
    registry().onKeyDown(toggleWith(), [this] {
        ++presses;
        registry().removeAllHandlers();
        countPresses();
    });
    desktop().press(kDefault);
    EXPECT_EQ(presses, 1);
    desktop().press(kDefault);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(registry().handlerCount("toggleWith"), 1u);
}

TEST_F(GlobalShortcutRegistryTest, KeysPressedInOurOwnWindowsCountLikeDesktopPresses) {
    countPresses();
    EXPECT_TRUE(registry().keyDown(kDefault));
    EXPECT_TRUE(registry().keyDown(kDefault));  // auto-repeat
    registry().keyUp(kDefault.keyCode);
    EXPECT_TRUE(registry().keyDown(kDefault));
    EXPECT_FALSE(registry().keyDown(kRecorded));
    EXPECT_EQ(presses, 2);
}

}  // namespace
}  // namespace swisky
