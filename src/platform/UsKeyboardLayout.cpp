#include "platform/UsKeyboardLayout.h"

#include <utility>

namespace swisky {

namespace {

using K = LayoutKey;

struct KeyCodeEntry {
    LayoutKey key;
    CGKeyCode code;
};

// Key codes of the US layout. The JIS at sign, caret and colon come last so that their shared codes
// map back to the US keys.
constexpr KeyCodeEntry kUsKeyCodes[] = {
    {K::a, 0x00}, {K::s, 0x01}, {K::d, 0x02}, {K::f, 0x03}, {K::h, 0x04}, {K::g, 0x05}, {K::z, 0x06},
    {K::x, 0x07}, {K::c, 0x08}, {K::v, 0x09}, {K::isoSection, 0x0A}, {K::b, 0x0B}, {K::q, 0x0C},
    {K::w, 0x0D}, {K::e, 0x0E}, {K::r, 0x0F}, {K::y, 0x10}, {K::t, 0x11}, {K::one, 0x12}, {K::two, 0x13},
    {K::three, 0x14}, {K::four, 0x15}, {K::six, 0x16}, {K::five, 0x17}, {K::equal, 0x18}, {K::nine, 0x19},
    {K::seven, 0x1A}, {K::minus, 0x1B}, {K::eight, 0x1C}, {K::zero, 0x1D}, {K::rightBracket, 0x1E},
    {K::o, 0x1F}, {K::u, 0x20}, {K::leftBracket, 0x21}, {K::i, 0x22}, {K::p, 0x23}, {K::returnKey, 0x24},
    {K::l, 0x25}, {K::j, 0x26}, {K::quote, 0x27}, {K::k, 0x28}, {K::semicolon, 0x29}, {K::backslash, 0x2A},
    {K::comma, 0x2B}, {K::slash, 0x2C}, {K::n, 0x2D}, {K::m, 0x2E}, {K::period, 0x2F}, {K::tab, 0x30},
    {K::space, 0x31}, {K::grave, 0x32}, {K::deleteKey, 0x33}, {K::escape, 0x35},
    {K::f17, 0x40}, {K::keypadDecimal, 0x41}, {K::keypadMultiply, 0x43}, {K::keypadPlus, 0x45},
    {K::keypadClear, 0x47}, {K::keypadDivide, 0x4B}, {K::keypadEnter, 0x4C}, {K::keypadMinus, 0x4E},
    {K::f18, 0x4F}, {K::f19, 0x50}, {K::keypadEquals, 0x51}, {K::keypad0, 0x52}, {K::keypad1, 0x53},
    {K::keypad2, 0x54}, {K::keypad3, 0x55}, {K::keypad4, 0x56}, {K::keypad5, 0x57}, {K::keypad6, 0x58},
    {K::keypad7, 0x59}, {K::f20, 0x5A}, {K::keypad8, 0x5B}, {K::keypad9, 0x5C}, {K::jisYen, 0x5D},
    {K::jisUnderscore, 0x5E}, {K::jisKeypadComma, 0x5F}, {K::f5, 0x60}, {K::f6, 0x61}, {K::f7, 0x62},
    {K::f3, 0x63}, {K::f8, 0x64}, {K::f9, 0x65}, {K::jisEisu, 0x66}, {K::f11, 0x67}, {K::jisKana, 0x68},
    {K::f13, 0x69}, {K::f16, 0x6A}, {K::f14, 0x6B}, {K::f10, 0x6D}, {K::f12, 0x6F}, {K::f15, 0x71},
    {K::help, 0x72}, {K::home, 0x73}, {K::pageUp, 0x74}, {K::forwardDelete, 0x75}, {K::f4, 0x76},
    {K::end, 0x77}, {K::f2, 0x78}, {K::pageDown, 0x79}, {K::f1, 0x7A}, {K::leftArrow, 0x7B},
    {K::rightArrow, 0x7C}, {K::downArrow, 0x7D}, {K::upArrow, 0x7E},
    {K::jisAtSign, 0x21}, {K::jisCaret, 0x18}, {K::jisColon, 0x27},
};
static_assert(std::size(kUsKeyCodes) == kLayoutKeyCount);

struct Tables {
    std::array<std::optional<CGKeyCode>, kLayoutKeyCount> codeOfKey;
    std::array<std::optional<LayoutKey>, 128> keyOfCode;
};

constexpr Tables makeTables() {
    Tables tables{};
    for (const auto& entry : kUsKeyCodes) {
        tables.codeOfKey[static_cast<std::size_t>(entry.key)] = entry.code;
        if (!tables.keyOfCode[entry.code]) tables.keyOfCode[entry.code] = entry.key;
    }
    return tables;
}

constexpr Tables kTables = makeTables();

}  // namespace

std::optional<CGKeyCode> usKeyCodeOf(LayoutKey key) {
    auto index = static_cast<std::size_t>(key);
    return index < kTables.codeOfKey.size() ? kTables.codeOfKey[index] : std::nullopt;
}

std::optional<LayoutKey> usLayoutKeyOf(CGKeyCode keyCode) {
    return keyCode < kTables.keyOfCode.size() ? kTables.keyOfCode[keyCode] : std::nullopt;
}

}  // namespace swisky
