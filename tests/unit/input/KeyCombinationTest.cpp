#include "input/KeyCombination.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace swisky {
namespace {

using K = LayoutKey;
using V = VimKey;

struct DerivationCase {
    LayoutKey key;
    KeyModifiers modifiers;
    std::optional<VimKey> expected;
};

std::string describe(const DerivationCase& c) {
    std::string text(layoutKeyName(c.key));
    if (c.modifiers.fn) text += "+fn";
    if (c.modifiers.control) text += "+control";
    if (c.modifiers.option) text += "+option";
    if (c.modifiers.shift) text += "+shift";
    if (c.modifiers.command) text += "+command";
    return text;
}

const KeyModifiers plain{};
const KeyModifiers shift{.shift = true};
const KeyModifiers control{.control = true};

TEST(KeyCombinationVimKey, DerivedFromKeyAndModifiers) {
    const std::vector<DerivationCase> cases{
        // Letters: lower case alone, upper case with Shift; K, Q and M are the exceptions.
        {K::a, plain, V::a}, {K::a, shift, V::A}, {K::z, shift, V::Z},
        {K::k, plain, V::k}, {K::k, shift, std::nullopt}, {K::q, plain, V::q}, {K::q, shift, std::nullopt},
        {K::m, plain, std::nullopt}, {K::m, shift, V::M},
        // Digits and punctuation.
        {K::one, plain, V::one}, {K::one, shift, V::exclamationMark}, {K::two, shift, std::nullopt},
        {K::six, shift, V::caret}, {K::zero, shift, V::rightParenthesis}, {K::nine, shift, V::leftParenthesis},
        {K::equal, plain, std::nullopt}, {K::equal, shift, V::plus}, {K::minus, shift, V::underscore},
        {K::quote, shift, V::doubleQuote}, {K::period, plain, V::dot}, {K::period, shift, V::rightChevron},
        {K::grave, plain, V::backtick}, {K::grave, shift, V::tilde}, {K::slash, shift, V::interrogationMark},
        // Named keys.
        {K::leftArrow, plain, V::leftArrow}, {K::upArrow, shift, V::shiftUpArrow},
        {K::returnKey, plain, V::return_}, {K::returnKey, shift, std::nullopt}, {K::keypadEnter, plain, V::enter},
        {K::deleteKey, plain, V::backspace}, {K::forwardDelete, plain, V::delete_}, {K::escape, plain, V::escape},
        {K::pageDown, plain, V::pageDown}, {K::jisCaret, plain, V::caret}, {K::jisCaret, shift, std::nullopt},
        // Keys that name no vim key.
        {K::backslash, plain, std::nullopt}, {K::tab, plain, std::nullopt}, {K::keypad5, plain, std::nullopt},
        {K::f1, plain, std::nullopt}, {K::help, plain, std::nullopt}, {K::jisColon, plain, std::nullopt},
        {K::isoSection, plain, std::nullopt},
        // Control motions; Shift with Control names nothing.
        {K::b, control, V::controlB}, {K::m, control, V::controlM}, {K::u, control, V::controlU},
        {K::leftBracket, control, V::controlLeftBracket}, {K::rightArrow, control, V::controlRightArrow},
        {K::a, control, std::nullopt}, {K::k, control, std::nullopt}, {K::rightBracket, control, std::nullopt},
        {K::b, {.control = true, .shift = true}, std::nullopt},
        // Option or Command: nothing, whatever else is held.
        {K::a, {.option = true}, std::nullopt}, {K::a, {.command = true}, std::nullopt},
        {K::b, {.control = true, .option = true}, std::nullopt}, {K::a, {.shift = true, .command = true}, std::nullopt},
        // fn plays no part.
        {K::a, {.fn = true}, V::a}, {K::b, {.fn = true, .control = true}, V::controlB},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyCombination(c.key, c.modifiers).vimKey, c.expected) << describe(c);
}

TEST(KeyCombinationVimKey, EveryVimKeyHasACombinationThatNamesIt) {
    for (VimKey vimKey : allVimKeys()) {
        auto combination = KeyCombination::fromVimKey(vimKey);
        EXPECT_EQ(combination.vimKey, vimKey) << rawValue(vimKey);
        EXPECT_EQ(KeyCombination::vimKeyFor(combination.key, combination.control, false, combination.shift, false),
                  vimKey)
            << rawValue(vimKey);
        EXPECT_FALSE(combination.fn || combination.option || combination.command) << rawValue(vimKey);
    }
}

TEST(KeyCombinationVimKey, FromVimKeyPrefersTheMainKeys) {
    struct Case {
        VimKey vimKey;
        LayoutKey key;
        bool control;
        bool shift;
    };
    const std::vector<Case> cases{
        {V::caret, K::six, false, true},      {V::enter, K::keypadEnter, false, false},
        {V::backspace, K::deleteKey, false, false}, {V::delete_, K::forwardDelete, false, false},
        {V::controlB, K::b, true, false},    {V::M, K::m, false, true},
    };
    for (const auto& c : cases) {
        auto combination = KeyCombination::fromVimKey(c.vimKey, KeyCombinationAction::press);
        EXPECT_EQ(combination.key, c.key) << rawValue(c.vimKey);
        EXPECT_EQ(combination.control, c.control) << rawValue(c.vimKey);
        EXPECT_EQ(combination.shift, c.shift) << rawValue(c.vimKey);
        EXPECT_EQ(combination.action, KeyCombinationAction::press);
    }
}

TEST(KeyCombinationEquality, IgnoresTheActionOnly) {
    KeyCombination pressed(K::a, shift, KeyCombinationAction::press);
    KeyCombination released(K::a, shift, KeyCombinationAction::release);
    EXPECT_EQ(pressed, released);
    EXPECT_EQ(std::hash<KeyCombination>{}(pressed), std::hash<KeyCombination>{}(released));

    const std::vector<KeyCombination> different{
        KeyCombination(K::a), KeyCombination(K::b, shift), KeyCombination(K::a, {.fn = true, .shift = true}),
        KeyCombination(K::a, {.control = true, .shift = true}), KeyCombination(K::a, {.option = true, .shift = true}),
        KeyCombination(K::a, {.shift = true, .command = true}),
    };
    for (const auto& other : different) EXPECT_NE(pressed, other) << layoutKeyName(other.key);
}

TEST(KeyCombinationEquality, ComparesTheVimKeyToo) {
    KeyCombination derived(K::a, shift);
    KeyCombination withoutVimKey = derived;
    withoutVimKey.vimKey.reset();
    EXPECT_NE(derived, withoutVimKey);
}

TEST(KeyCombinationEquality, HashedSetsKeepOneOfEachCombination) {
    std::unordered_set<KeyCombination> set;
    for (auto action : {KeyCombinationAction::press, KeyCombinationAction::release, KeyCombinationAction::both}) {
        set.insert(KeyCombination(K::j, control, action));
        set.insert(KeyCombination(K::j, {}, action));
        set.insert(KeyCombination(K::returnKey, {.command = true}, action));
    }
    EXPECT_EQ(set.size(), 3u);
    EXPECT_TRUE(set.contains(KeyCombination(K::j, control)));
    EXPECT_FALSE(set.contains(KeyCombination(K::j, {.fn = true, .control = true})));
}

TEST(KeyCombination, DefaultsToBothAndKnowsNonShiftModifiers) {
    EXPECT_EQ(KeyCombination(K::a).action, KeyCombinationAction::both);
    EXPECT_FALSE(KeyCombination(K::a).hasNonShiftModifiers());
    EXPECT_FALSE(KeyCombination(K::a, shift).hasNonShiftModifiers());
    for (KeyModifiers modifiers : {KeyModifiers{.fn = true}, KeyModifiers{.control = true},
                                   KeyModifiers{.option = true}, KeyModifiers{.command = true}})
        EXPECT_TRUE(KeyCombination(K::a, modifiers).hasNonShiftModifiers());
}

}  // namespace
}  // namespace swisky
