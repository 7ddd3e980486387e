#include "input/KeyCombinationAdaptor.h"

#include "platform/KeyboardLayout.h"

namespace swisky::KeyCombinationAdaptor {

namespace {

bool hasFlag(CGEventFlags flags, CGEventFlags mask) { return (flags & mask) != 0; }

// Keys that carry the fn flag from the hardware on compact keyboards; a held fn means nothing for them.
bool ignoresFn(LayoutKey key) {
    switch (key) {
    case LayoutKey::leftArrow:
    case LayoutKey::rightArrow:
    case LayoutKey::downArrow:
    case LayoutKey::upArrow:
    case LayoutKey::home:
    case LayoutKey::end:
    case LayoutKey::pageUp:
    case LayoutKey::pageDown:
    case LayoutKey::keypadEnter:
        return true;
    default:
        return false;
    }
}

void addFlag(const CGEventRef& event, CGEventFlags mask) { CGEventSetFlags(event, CGEventGetFlags(event) | mask); }

}  // namespace

std::optional<KeyCombination> fromCGEvent(const CGEventRef& event) {
    if (!event) return std::nullopt;  // a missing event would otherwise read as key code 0, the A key
    auto keyCode = CGEventGetIntegerValueField(event, CGEventField::keyboardEventKeycode);
    if (keyCode < 0 || keyCode > 0xFFFF) return std::nullopt;
    auto key = layoutKeyForKeyCode(static_cast<CGKeyCode>(keyCode));
    if (!key) return std::nullopt;

    CGEventFlags flags = CGEventGetFlags(event);
    KeyModifiers modifiers{
        .fn = hasFlag(flags, kCGEventFlagMaskSecondaryFn) && !ignoresFn(*key),
        .control = hasFlag(flags, kCGEventFlagMaskControl),
        .option = hasFlag(flags, kCGEventFlagMaskAlternate),
        .shift = hasFlag(flags, kCGEventFlagMaskShift),
        .command = hasFlag(flags, kCGEventFlagMaskCommand),
    };
    auto action = CGEventGetType(event) == CGEventType::keyDown ? KeyCombinationAction::press
                                                                : KeyCombinationAction::release;
    return KeyCombination(*key, modifiers, action);
}

CGEventRef toCGEvent(const KeyCombination& combination, bool keyDown) {
    auto keyCode = keyCodeForLayoutKey(combination.key);
    if (!keyCode) return nullptr;
    auto event = CGEventCreateKeyboardEvent(nullptr, *keyCode, keyDown);
    if (!event) return nullptr;

    // Exactly the combination's flags, whatever keys are held.
    CGEventSetFlags(event, 0);
    if (combination.fn) addFlag(event, kCGEventFlagMaskSecondaryFn);
    if (combination.control) addFlag(event, kCGEventFlagMaskControl);
    if (combination.option) addFlag(event, kCGEventFlagMaskAlternate);
    if (combination.shift) addFlag(event, kCGEventFlagMaskShift);
    if (combination.command) addFlag(event, kCGEventFlagMaskCommand);
    return event;
}

std::vector<CGEventRef> toCGEvents(const KeyCombination& combination) {
    std::vector<CGEventRef> events;
    auto add = [&](bool keyDown) {
        if (auto event = toCGEvent(combination, keyDown)) events.push_back(std::move(event));
    };
    switch (combination.action) {
    case KeyCombinationAction::press: add(true); break;
    case KeyCombinationAction::release: add(false); break;
    case KeyCombinationAction::both: add(true); add(false); break;
    }
    return events;
}

}  // namespace swisky::KeyCombinationAdaptor
