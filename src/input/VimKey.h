#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace swisky {

// A key in the notation of the vi editor family: letters, punctuation names, arrows, Control-letter
// motions. There is no upper-case K or Q and no lower-case m. `return` and `delete` carry a trailing
// underscore only because they are C++ keywords; their raw values are "return" and "delete".
enum class VimKey {
    A, a, B, b, backspace, backtick, C, c, caret, colon, comma, controlB, controlD, controlF, controlH, controlJ,
    controlLeftArrow, controlLeftBracket, controlM, controlN, controlP, controlR, controlRightArrow, controlU, D,
    d, delete_, dollarSign, dot, doubleQuote, downArrow, E, e, end, enter, exclamationMark, eight, escape, F, f,
    five, four, G, g, H, h, home, I, i, interrogationMark, J, j, k, L, l, leftArrow, leftBrace, leftBracket,
    leftChevron, leftParenthesis, M, minus, N, n, nine, O, o, one, P, p, pageDown, pageUp, percent, plus, q, R,
    r, return_, rightArrow, rightBrace, rightBracket, rightChevron, rightParenthesis, S, s, semicolon, seven,
    shiftDownArrow, shiftLeftArrow, shiftRightArrow, shiftUpArrow, singleQuote, six, slash, space, T, t, three,
    tilde, two, U, u, underscore, upArrow, V, v, W, w, X, x, Y, y, Z, z, zero,
};

inline constexpr std::size_t kVimKeyCount = static_cast<std::size_t>(VimKey::zero) + 1;
static_assert(kVimKeyCount == 115);

// Every vim key, in declaration order.
const std::array<VimKey, kVimKeyCount>& allVimKeys();

// The raw value: the case's name, except the digit cases, whose raw values are the digits ("8").
std::string_view rawValue(VimKey key);

// The case whose raw value equals the text exactly, else absent.
std::optional<VimKey> vimKeyFromRawValue(std::string_view text);

}  // namespace swisky
