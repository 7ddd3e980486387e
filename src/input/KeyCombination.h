#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "input/KeyCombinationAction.h"
#include "input/VimKey.h"
#include "platform/LayoutKey.h"

namespace swisky {

// The modifier flags held with a key; the ones not named are off.
struct KeyModifiers {
    bool fn = false;
    bool control = false;
    bool option = false;
    bool shift = false;
    bool command = false;
};

// One key press: a layout key, the five modifier flags, which key events it stands for and, where the key
// and modifiers name one, a vim key. Equality ignores the action, so a key-down and its key-up match.
struct KeyCombination {
    std::optional<VimKey> vimKey;
    LayoutKey key;
    bool fn = false;
    bool control = false;
    bool option = false;
    bool shift = false;
    bool command = false;
    KeyCombinationAction action = KeyCombinationAction::both;

    // The vim key is derived from the key and modifiers (fn plays no part).
    explicit KeyCombination(LayoutKey key, KeyModifiers modifiers = {},
                            KeyCombinationAction action = KeyCombinationAction::both);

    // The key and Control/Shift flags that give this vim key; for vim keys two keys give, the main-block
    // key (caret is Shift-6, not the JIS caret key).
    static KeyCombination fromVimKey(VimKey vimKey, KeyCombinationAction action = KeyCombinationAction::both);

    // The vim key that a key with these modifiers names, if any.
    static std::optional<VimKey> vimKeyFor(LayoutKey key, bool control, bool option, bool shift, bool command);

    bool hasNonShiftModifiers() const { return fn || control || option || command; }

    friend bool operator==(const KeyCombination& a, const KeyCombination& b) {
        return a.vimKey == b.vimKey && a.key == b.key && a.fn == b.fn && a.control == b.control &&
               a.option == b.option && a.shift == b.shift && a.command == b.command;
    }
};

}  // namespace swisky

template <>
struct std::hash<swisky::KeyCombination> {
    std::size_t operator()(const swisky::KeyCombination& combination) const noexcept;
};
