#include <gtest/gtest.h>

#include "core/ToggleWith.h"

namespace swisky {
namespace {

TEST(GlobalShortcutTest, ToggleWithDefaultsToCommandShiftSpace) {
    EXPECT_EQ(toggleWith().name, "toggleWith");
    ASSERT_TRUE(toggleWith().defaultShortcut);
    EXPECT_EQ(toggleWith().defaultShortcut->keyCode, 49);
    EXPECT_EQ(toggleWith().defaultShortcut->modifiers, 0x120000u);
    EXPECT_EQ(carbonModifiers(0x120000), 768u);
    EXPECT_EQ(eventFlagsFromCarbonModifiers(256 | 512 | 2048 | 4096),
              kCGEventFlagMaskCommand | kCGEventFlagMaskShift | kCGEventFlagMaskAlternate | kCGEventFlagMaskControl);
}

TEST(GlobalShortcutTest, StoredFormRoundTripsAndAnythingElseIsNoShortcut) {
    auto stored = globalShortcutStoredValue(toggleWith().defaultShortcut);
    ASSERT_TRUE(stored.isText());
    EXPECT_EQ(*stored.asText(), R"({"carbonKeyCode":49,"carbonModifiers":768})");
    EXPECT_EQ(globalShortcutFromStoredValue(stored), toggleWith().defaultShortcut);
    EXPECT_EQ(globalShortcutStoredValue(std::nullopt), Value(false));

    for (auto unusable : {Value(false), Value(true), Value(49), Value("not json"), Value("[49, 768]"),
                          Value(R"({"carbonKeyCode":49})"), Value(R"({"carbonKeyCode":"49","carbonModifiers":768})"),
                          Value(R"({"carbonKeyCode":4.5,"carbonModifiers":768})")})
        EXPECT_EQ(globalShortcutFromStoredValue(unusable), std::nullopt) << describeKind(unusable);
    EXPECT_EQ(globalShortcutFromStoredValue(std::nullopt), std::nullopt);
}

TEST(GlobalShortcutTest, DefaultIsStoredOnceAndAClearedShortcutStaysCleared) {
    MemoryUserDefaults defaults;
    auto key = globalShortcutDefaultsKey("toggleWith");
    storeGlobalShortcutDefaultIfUnset(defaults, toggleWith());
    EXPECT_EQ(currentGlobalShortcut(defaults, toggleWith()), toggleWith().defaultShortcut);
    EXPECT_TRUE(defaults.object(key)->isText());

    defaults.set(key, globalShortcutStoredValue(std::nullopt));  // cleared in the recorder
    storeGlobalShortcutDefaultIfUnset(defaults, toggleWith());     // next launch
    EXPECT_EQ(defaults.object(key), Value(false));
    EXPECT_EQ(currentGlobalShortcut(defaults, toggleWith()), std::nullopt);
}

}  // namespace
}  // namespace swisky
