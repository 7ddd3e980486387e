#include "settings/ShortcutText.h"

#include <array>
#include <utility>

#include "platform/KeyboardLayout.h"
#include "platform/linux/x11/EvdevKeyCodes.h"

namespace swisky {

namespace {

std::string keyName(LayoutKey key) {
    using enum LayoutKey;
    const auto index = static_cast<int>(key);
    if (key >= a && key <= z) return std::string(1, char('A' + (index - int(a))));
    if (key >= zero && key <= nine) return std::string(1, char('0' + (index - int(zero))));
    if (key >= f1 && key <= f20) return "F" + std::to_string(index - int(f1) + 1);
    if (key >= keypad0 && key <= keypad9) return "Num+" + std::to_string(index - int(keypad0));
    switch (key) {
        case equal: return "=";
        case minus: return "-";
        case rightBracket: return "]";
        case leftBracket: return "[";
        case quote: return "'";
        case semicolon: return ";";
        case backslash: return "\\";
        case comma: return ",";
        case slash: return "/";
        case period: return ".";
        case grave: return "`";
        case keypadDecimal: return "Num+.";
        case keypadMultiply: return "Num+*";
        case keypadPlus: return "Num++";
        case keypadClear: return "Clear";
        case keypadDivide: return "Num+/";
        case keypadEnter: return "Enter";
        case keypadMinus: return "Num+-";
        case keypadEquals: return "Num+=";
        case returnKey: return "Return";
        case tab: return "Tab";
        case space: return "Space";
        case deleteKey: return "Backspace";
        case escape: return "Esc";
        case help: return "Ins";
        case home: return "Home";
        case pageUp: return "PgUp";
        case forwardDelete: return "Del";
        case end: return "End";
        case pageDown: return "PgDown";
        case leftArrow: return "Left";
        case rightArrow: return "Right";
        case downArrow: return "Down";
        case upArrow: return "Up";
        default: return std::string(layoutKeyName(key));
    }
}

std::optional<LayoutKey> layoutKeyOfQtKey(int qtKey) {
    using enum LayoutKey;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return LayoutKey(int(a) + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return LayoutKey(int(zero) + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F20) return LayoutKey(int(f1) + (qtKey - Qt::Key_F1));
    static constexpr std::array<std::pair<int, LayoutKey>, 26> kKeys{{
        {Qt::Key_Space, space},        {Qt::Key_Return, returnKey},     {Qt::Key_Enter, keypadEnter},
        {Qt::Key_Tab, tab},            {Qt::Key_Backspace, deleteKey},  {Qt::Key_Escape, escape},
        {Qt::Key_Delete, forwardDelete}, {Qt::Key_Insert, help},        {Qt::Key_Home, home},
        {Qt::Key_End, end},            {Qt::Key_PageUp, pageUp},        {Qt::Key_PageDown, pageDown},
        {Qt::Key_Left, leftArrow},     {Qt::Key_Right, rightArrow},     {Qt::Key_Up, upArrow},
        {Qt::Key_Down, downArrow},     {Qt::Key_Equal, equal},          {Qt::Key_Minus, minus},
        {Qt::Key_BracketRight, rightBracket}, {Qt::Key_BracketLeft, leftBracket}, {Qt::Key_Apostrophe, quote},
        {Qt::Key_Semicolon, semicolon}, {Qt::Key_Backslash, backslash}, {Qt::Key_Comma, comma},
        {Qt::Key_Slash, slash},        {Qt::Key_Period, period},
    }};
    for (const auto& [qt, layoutKey] : kKeys)
        if (qt == qtKey) return layoutKey;
    if (qtKey == Qt::Key_QuoteLeft) return grave;
    return std::nullopt;
}

}  // namespace

std::string modifiersDisplayText(CGEventFlags flags) {
    std::string text;
    if (flags & kCGEventFlagMaskCommand) text += "Ctrl+";
    if (flags & kCGEventFlagMaskAlternate) text += "Alt+";
    if (flags & kCGEventFlagMaskShift) text += "Shift+";
    if (flags & kCGEventFlagMaskControl) text += "Super+";
    return text;
}

std::string shortcutDisplayText(const GlobalShortcut& shortcut) {
    std::string key;
    if (shortcut.keyCode >= 0 && shortcut.keyCode <= 0xFFFF)
        if (auto layoutKey = layoutKeyForKeyCode(CGKeyCode(shortcut.keyCode))) key = keyName(*layoutKey);
    if (key.empty()) key = "Key " + std::to_string(shortcut.keyCode);
    return modifiersDisplayText(shortcut.modifiers) + key;
}

std::optional<CGKeyCode> virtualKeyOfKeyEvent(int qtKey, unsigned nativeScanCode, bool scanCodeIsXKeyCode) {
    if (scanCodeIsXKeyCode && nativeScanCode != 0) return virtualKeyOfXKeyCode(nativeScanCode);
    auto layoutKey = layoutKeyOfQtKey(qtKey);
    if (!layoutKey) return std::nullopt;
    return keyCodeForLayoutKey(*layoutKey);
}

bool acceptsAsGlobalShortcut(const GlobalShortcut& shortcut) {
    constexpr CGEventFlags kChordModifiers = kCGEventFlagMaskCommand | kCGEventFlagMaskAlternate | kCGEventFlagMaskControl;
    if (shortcut.modifiers & kChordModifiers) return true;
    if (shortcut.keyCode < 0 || shortcut.keyCode > 0xFFFF) return false;
    auto layoutKey = layoutKeyForKeyCode(CGKeyCode(shortcut.keyCode));
    return layoutKey && *layoutKey >= LayoutKey::f1 && *layoutKey <= LayoutKey::f20;
}

}  // namespace swisky
