#include "platform/KeyboardLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/Platform.h"
#include "platform/UsKeyboardLayout.h"

namespace swisky {
namespace {

// JIS keys that sit where US keys are share their codes; those codes read back as the US keys.
const std::map<LayoutKey, LayoutKey> kJisKeysAtUsPlaces{{LayoutKey::jisAtSign, LayoutKey::leftBracket},
                                                        {LayoutKey::jisCaret, LayoutKey::equal},
                                                        {LayoutKey::jisColon, LayoutKey::quote}};

TEST(UsKeyboardLayout, EveryKeyHasACodeThatMapsBack) {
    for (LayoutKey key : allLayoutKeys()) {
        auto code = usKeyCodeOf(key);
        ASSERT_TRUE(code.has_value()) << layoutKeyName(key);
        auto back = usLayoutKeyOf(*code);
        ASSERT_TRUE(back.has_value()) << layoutKeyName(key);
        auto usKey = kJisKeysAtUsPlaces.contains(key) ? kJisKeysAtUsPlaces.at(key) : key;
        EXPECT_EQ(*back, usKey) << layoutKeyName(key);
    }
}

TEST(UsKeyboardLayout, CodesAreDistinctExceptTheJisKeysAtUsPlaces) {
    std::map<CGKeyCode, LayoutKey> seen;
    for (LayoutKey key : allLayoutKeys()) {
        if (kJisKeysAtUsPlaces.contains(key)) continue;
        auto [it, inserted] = seen.emplace(*usKeyCodeOf(key), key);
        EXPECT_TRUE(inserted) << layoutKeyName(key) << " shares code " << *usKeyCodeOf(key) << " with "
                              << layoutKeyName(it->second);
    }
    EXPECT_EQ(seen.size(), kLayoutKeyCount - kJisKeysAtUsPlaces.size());
}

TEST(UsKeyboardLayout, KnownCodes) {
    struct Case {
        LayoutKey key;
        CGKeyCode code;
    };
    const std::vector<Case> cases{
        {LayoutKey::a, 0},           {LayoutKey::s, 1},           {LayoutKey::z, 6},
        {LayoutKey::q, 12},          {LayoutKey::one, 18},        {LayoutKey::six, 22},
        {LayoutKey::five, 23},       {LayoutKey::equal, 24},      {LayoutKey::zero, 29},
        {LayoutKey::leftBracket, 33}, {LayoutKey::returnKey, 36}, {LayoutKey::quote, 39},
        {LayoutKey::k, 40},          {LayoutKey::m, 46},          {LayoutKey::tab, 48},
        {LayoutKey::space, 49},      {LayoutKey::grave, 50},      {LayoutKey::deleteKey, 51},
        {LayoutKey::escape, 53},     {LayoutKey::keypadEnter, 76}, {LayoutKey::keypad0, 82},
        {LayoutKey::keypad9, 92},    {LayoutKey::f1, 122},        {LayoutKey::f12, 111},
        {LayoutKey::f20, 90},        {LayoutKey::help, 114},      {LayoutKey::home, 115},
        {LayoutKey::pageUp, 116},    {LayoutKey::forwardDelete, 117}, {LayoutKey::end, 119},
        {LayoutKey::pageDown, 121},  {LayoutKey::leftArrow, 123}, {LayoutKey::rightArrow, 124},
        {LayoutKey::downArrow, 125}, {LayoutKey::upArrow, 126},   {LayoutKey::isoSection, 10},
        {LayoutKey::jisYen, 93},     {LayoutKey::jisUnderscore, 94}, {LayoutKey::jisKeypadComma, 95},
        {LayoutKey::jisEisu, 102},   {LayoutKey::jisKana, 104},   {LayoutKey::jisAtSign, 33},
        {LayoutKey::jisCaret, 24},   {LayoutKey::jisColon, 39},
    };
    for (const auto& c : cases) EXPECT_EQ(usKeyCodeOf(c.key), c.code) << layoutKeyName(c.key);
}

TEST(UsKeyboardLayout, ModifierAndUnknownCodesHaveNoKey) {
    // Command, Shift, Caps Lock, Option, Control, fn, volume keys, and codes past the table.
    for (CGKeyCode code : {0x34, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3F, 0x48, 0x4A, 0x7F, 0x80, 0xFFFF})
        EXPECT_FALSE(usLayoutKeyOf(static_cast<CGKeyCode>(code)).has_value()) << code;
}

TEST(LayoutKeyNames, AreUniqueAndNonEmpty) {
    std::set<std::string_view> names;
    for (LayoutKey key : allLayoutKeys()) {
        EXPECT_FALSE(layoutKeyName(key).empty());
        names.insert(layoutKeyName(key));
    }
    EXPECT_EQ(names.size(), kLayoutKeyCount);
}

// A French-like layout: the keys typing A and Q trade places, and Forward Delete cannot be read.
class SwappedLayout final : public KeyboardLayoutBackend {
public:
    std::optional<LayoutKey> layoutKeyOf(CGKeyCode keyCode) override {
        if (keyCode == 0x00) return LayoutKey::q;
        if (keyCode == 0x0C) return LayoutKey::a;
        if (keyCode == 0x75) return std::nullopt;
        return usLayoutKeyOf(keyCode);
    }
    std::optional<CGKeyCode> keyCodeOf(LayoutKey key) override {
        if (key == LayoutKey::a) return 0x0C;
        if (key == LayoutKey::q) return 0x00;
        if (key == LayoutKey::forwardDelete) return std::nullopt;
        return usKeyCodeOf(key);
    }
};

TEST(KeyboardLayout, AsksTheCurrentLayoutFirst) {
    Platform::install({.keyboardLayout = std::make_shared<SwappedLayout>()});
    EXPECT_EQ(keyCodeForLayoutKey(LayoutKey::a), 0x0C);
    EXPECT_EQ(keyCodeForLayoutKey(LayoutKey::q), 0x00);
    EXPECT_EQ(layoutKeyForKeyCode(0x00), LayoutKey::q);
    EXPECT_EQ(layoutKeyForKeyCode(0x0C), LayoutKey::a);
    EXPECT_EQ(keyCodeForLayoutKey(LayoutKey::space), 49);
}

TEST(KeyboardLayout, FallsBackToUsCodesWhenTheLayoutAnswersNothing) {
    Platform::install({.keyboardLayout = std::make_shared<SwappedLayout>()});
    EXPECT_EQ(keyCodeForLayoutKey(LayoutKey::forwardDelete), 117);
    EXPECT_EQ(layoutKeyForKeyCode(117), LayoutKey::forwardDelete);
    EXPECT_FALSE(layoutKeyForKeyCode(0x37).has_value());
}

TEST(KeyboardLayout, UsesUsCodesWithNoLayoutInstalled) {
    Platform::install({});
    EXPECT_EQ(keyCodeForLayoutKey(LayoutKey::a), 0);
    EXPECT_EQ(layoutKeyForKeyCode(53), LayoutKey::escape);
}

}  // namespace
}  // namespace swisky
