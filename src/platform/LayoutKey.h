#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace swisky {

// The keys the keyboard-layout mapping knows, one per virtual key code. Character keys are named after
// what they type on a US layout and mean "the key that types it" on the current layout.
enum class LayoutKey : std::uint8_t {
    // Letters.
    a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    // Digits of the main block.
    zero, one, two, three, four, five, six, seven, eight, nine,
    // Punctuation.
    equal, minus, rightBracket, leftBracket, quote, semicolon, backslash, comma, slash, period, grave,
    // Keypad.
    keypadDecimal, keypadMultiply, keypadPlus, keypadClear, keypadDivide, keypadEnter, keypadMinus, keypadEquals,
    keypad0, keypad1, keypad2, keypad3, keypad4, keypad5, keypad6, keypad7, keypad8, keypad9,
    // Special keys.
    returnKey, tab, space, deleteKey, escape,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20,
    help, home, pageUp, forwardDelete, end, pageDown,
    leftArrow, rightArrow, downArrow, upArrow,
    // JIS keyboards.
    jisYen, jisUnderscore, jisKeypadComma, jisEisu, jisKana, jisAtSign, jisCaret, jisColon,
    // ISO keyboards.
    isoSection,
};

inline constexpr std::size_t kLayoutKeyCount = static_cast<std::size_t>(LayoutKey::isoSection) + 1;
static_assert(kLayoutKeyCount == 109);

// Every layout key, in declaration order.
const std::array<LayoutKey, kLayoutKeyCount>& allLayoutKeys();

// A readable name ("A", "Keypad7", "ForwardDelete"), for diagnostics and tests.
std::string_view layoutKeyName(LayoutKey key);

}  // namespace swisky
