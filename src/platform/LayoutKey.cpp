#include "platform/LayoutKey.h"

namespace swisky {

namespace {

constexpr std::array<std::string_view, kLayoutKeyCount> kNames{
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Equal", "Minus", "RightBracket", "LeftBracket", "Quote", "Semicolon", "Backslash", "Comma", "Slash", "Period",
    "Grave",
    "KeypadDecimal", "KeypadMultiply", "KeypadPlus", "KeypadClear", "KeypadDivide", "KeypadEnter", "KeypadMinus",
    "KeypadEquals", "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7",
    "Keypad8", "Keypad9",
    "Return", "Tab", "Space", "Delete", "Escape",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "F13", "F14", "F15", "F16", "F17",
    "F18", "F19", "F20",
    "Help", "Home", "PageUp", "ForwardDelete", "End", "PageDown",
    "LeftArrow", "RightArrow", "DownArrow", "UpArrow",
    "JISYen", "JISUnderscore", "JISKeypadComma", "JISEisu", "JISKana", "JISAtSign", "JISCaret", "JISColon",
    "ISOSection",
};

constexpr std::array<LayoutKey, kLayoutKeyCount> makeAllKeys() {
    std::array<LayoutKey, kLayoutKeyCount> keys{};
    for (std::size_t i = 0; i < kLayoutKeyCount; ++i) keys[i] = static_cast<LayoutKey>(i);
    return keys;
}

}  // namespace

const std::array<LayoutKey, kLayoutKeyCount>& allLayoutKeys() {
    static constexpr auto keys = makeAllKeys();
    return keys;
}

std::string_view layoutKeyName(LayoutKey key) {
    auto index = static_cast<std::size_t>(key);
    return index < kNames.size() ? kNames[index] : "?";
}

}  // namespace swisky
