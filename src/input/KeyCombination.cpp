#include "input/KeyCombination.h"

#include <cstdlib>

namespace swisky {

namespace {

using K = LayoutKey;
using V = VimKey;

// The vim keys a key names alone and with Shift.
struct PlainRow {
    LayoutKey key;
    std::optional<VimKey> plain;
    std::optional<VimKey> shifted;
};

constexpr std::optional<VimKey> none = std::nullopt;

constexpr PlainRow kPlainRows[] = {
    {K::a, V::a, V::A}, {K::b, V::b, V::B}, {K::c, V::c, V::C}, {K::d, V::d, V::D}, {K::e, V::e, V::E},
    {K::f, V::f, V::F}, {K::g, V::g, V::G}, {K::h, V::h, V::H}, {K::i, V::i, V::I}, {K::j, V::j, V::J},
    {K::k, V::k, none}, {K::l, V::l, V::L}, {K::m, none, V::M}, {K::n, V::n, V::N}, {K::o, V::o, V::O},
    {K::p, V::p, V::P}, {K::q, V::q, none}, {K::r, V::r, V::R}, {K::s, V::s, V::S}, {K::t, V::t, V::T},
    {K::u, V::u, V::U}, {K::v, V::v, V::V}, {K::w, V::w, V::W}, {K::x, V::x, V::X}, {K::y, V::y, V::Y},
    {K::z, V::z, V::Z},
    {K::one, V::one, V::exclamationMark}, {K::two, V::two, none}, {K::three, V::three, none},
    {K::four, V::four, V::dollarSign}, {K::five, V::five, V::percent}, {K::six, V::six, V::caret},
    {K::seven, V::seven, none}, {K::eight, V::eight, none}, {K::nine, V::nine, V::leftParenthesis},
    {K::zero, V::zero, V::rightParenthesis},
    {K::equal, none, V::plus}, {K::minus, V::minus, V::underscore},
    {K::rightBracket, V::rightBracket, V::rightBrace}, {K::leftBracket, V::leftBracket, V::leftBrace},
    {K::quote, V::singleQuote, V::doubleQuote}, {K::semicolon, V::semicolon, V::colon},
    {K::comma, V::comma, V::leftChevron}, {K::slash, V::slash, V::interrogationMark},
    {K::period, V::dot, V::rightChevron}, {K::grave, V::backtick, V::tilde},
    {K::leftArrow, V::leftArrow, V::shiftLeftArrow}, {K::rightArrow, V::rightArrow, V::shiftRightArrow},
    {K::downArrow, V::downArrow, V::shiftDownArrow}, {K::upArrow, V::upArrow, V::shiftUpArrow},
    {K::returnKey, V::return_, none}, {K::keypadEnter, V::enter, none}, {K::space, V::space, none},
    {K::deleteKey, V::backspace, none}, {K::forwardDelete, V::delete_, none}, {K::escape, V::escape, none},
    {K::home, V::home, none}, {K::end, V::end, none}, {K::pageUp, V::pageUp, none},
    {K::pageDown, V::pageDown, none}, {K::jisCaret, V::caret, none},
};

// The vim keys a key names with Control alone.
struct ControlRow {
    LayoutKey key;
    VimKey vimKey;
};

constexpr ControlRow kControlRows[] = {
    {K::b, V::controlB}, {K::d, V::controlD}, {K::f, V::controlF}, {K::h, V::controlH}, {K::j, V::controlJ},
    {K::m, V::controlM}, {K::n, V::controlN}, {K::p, V::controlP}, {K::r, V::controlR}, {K::u, V::controlU},
    {K::leftBracket, V::controlLeftBracket}, {K::leftArrow, V::controlLeftArrow},
    {K::rightArrow, V::controlRightArrow},
};

std::optional<VimKey> controlVimKey(LayoutKey key) {
    for (const auto& row : kControlRows)
        if (row.key == key) return row.vimKey;
    return std::nullopt;
}

std::optional<VimKey> plainVimKey(LayoutKey key, bool shift) {
    for (const auto& row : kPlainRows)
        if (row.key == key) return shift ? row.shifted : row.plain;
    return std::nullopt;
}

}  // namespace

KeyCombination::KeyCombination(LayoutKey key, KeyModifiers modifiers, KeyCombinationAction action)
    : vimKey(vimKeyFor(key, modifiers.control, modifiers.option, modifiers.shift, modifiers.command)),
      key(key),
      fn(modifiers.fn),
      control(modifiers.control),
      option(modifiers.option),
      shift(modifiers.shift),
      command(modifiers.command),
      action(action) {}

std::optional<VimKey> KeyCombination::vimKeyFor(LayoutKey key, bool control, bool option, bool shift, bool command) {
    if (option || command) return std::nullopt;
    if (control) return shift ? std::nullopt : controlVimKey(key);
    return plainVimKey(key, shift);
}

KeyCombination KeyCombination::fromVimKey(VimKey vimKey, KeyCombinationAction action) {
    // The plain rows list the main-block keys before the JIS caret, so caret comes out as Shift-6.
    for (const auto& row : kPlainRows) {
        if (row.plain == vimKey) return KeyCombination(row.key, {}, action);
        if (row.shifted == vimKey) return KeyCombination(row.key, {.shift = true}, action);
    }
    for (const auto& row : kControlRows)
        if (row.vimKey == vimKey) return KeyCombination(row.key, {.control = true}, action);
    std::abort();  // every vim key is in one of the tables
}

}  // namespace swisky

std::size_t std::hash<swisky::KeyCombination>::operator()(const swisky::KeyCombination& combination) const noexcept {
    // Hashes exactly what equality compares.
    std::size_t flags = (combination.fn ? 1u : 0u) | (combination.control ? 2u : 0u) |
                        (combination.option ? 4u : 0u) | (combination.shift ? 8u : 0u) |
                        (combination.command ? 16u : 0u);
    std::size_t vim = combination.vimKey ? static_cast<std::size_t>(*combination.vimKey) + 1 : 0;
    std::size_t key = static_cast<std::size_t>(combination.key);
    return (vim * 131 + key) * 32 + flags;
}
