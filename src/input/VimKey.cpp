#include "input/VimKey.h"

namespace swisky {

namespace {

constexpr std::array<std::string_view, kVimKeyCount> kRawValues{
    "A", "a", "B", "b", "backspace", "backtick", "C", "c", "caret", "colon", "comma", "controlB", "controlD",
    "controlF", "controlH", "controlJ", "controlLeftArrow", "controlLeftBracket", "controlM", "controlN",
    "controlP", "controlR", "controlRightArrow", "controlU", "D", "d", "delete", "dollarSign", "dot",
    "doubleQuote", "downArrow", "E", "e", "end", "enter", "exclamationMark", "8", "escape", "F", "f", "5", "4",
    "G", "g", "H", "h", "home", "I", "i", "interrogationMark", "J", "j", "k", "L", "l", "leftArrow", "leftBrace",
    "leftBracket", "leftChevron", "leftParenthesis", "M", "minus", "N", "n", "9", "O", "o", "1", "P", "p",
    "pageDown", "pageUp", "percent", "plus", "q", "R", "r", "return", "rightArrow", "rightBrace", "rightBracket",
    "rightChevron", "rightParenthesis", "S", "s", "semicolon", "7", "shiftDownArrow", "shiftLeftArrow",
    "shiftRightArrow", "shiftUpArrow", "singleQuote", "6", "slash", "space", "T", "t", "3", "tilde", "2", "U",
    "u", "underscore", "upArrow", "V", "v", "W", "w", "X", "x", "Y", "y", "Z", "z", "0",
};

constexpr std::array<VimKey, kVimKeyCount> makeAllKeys() {
    std::array<VimKey, kVimKeyCount> keys{};
    for (std::size_t i = 0; i < kVimKeyCount; ++i) keys[i] = static_cast<VimKey>(i);
    return keys;
}

}  // namespace

const std::array<VimKey, kVimKeyCount>& allVimKeys() {
    static constexpr auto keys = makeAllKeys();
    return keys;
}

std::string_view rawValue(VimKey key) { return kRawValues[static_cast<std::size_t>(key)]; }

std::optional<VimKey> vimKeyFromRawValue(std::string_view text) {
    for (VimKey key : allVimKeys())
        if (rawValue(key) == text) return key;
    return std::nullopt;
}

}  // namespace swisky
