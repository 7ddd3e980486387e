#include "platform/linux/X11FakeInput.h"

#include <optional>
#include <utility>

#include "platform/linux/EvdevKeyCodes.h"
#include "platform/linux/LinuxModifiers.h"

namespace swisky {

namespace {

constexpr unsigned kButtonLeft = 1, kButtonRight = 3;

std::optional<std::pair<unsigned, bool>> xButtonOf(CGEventType type) {
    switch (type) {
        case CGEventType::leftMouseDown: return std::pair{kButtonLeft, true};
        case CGEventType::leftMouseUp: return std::pair{kButtonLeft, false};
        case CGEventType::rightMouseDown: return std::pair{kButtonRight, true};
        case CGEventType::rightMouseUp: return std::pair{kButtonRight, false};
        default: return std::nullopt;
    }
}

// Held modifiers the flags lack are released for the button (an Alt-click moves windows in many
// window managers) and pressed again after it; modifiers the flags name are pressed for it.
void appendButtonWithFlags(std::vector<X11FakeInput>& input, X11FakeInput button, CGEventFlags flags,
                           const std::vector<X11HeldModifier>& held) {
    unsigned wanted = xStateOfEventFlags(flags), heldBits = 0;
    std::vector<unsigned> released, pressed;
    for (auto [key, bit] : held) {
        heldBits |= bit;
        if (!(wanted & bit)) released.push_back(key);
    }
    for (auto key : xModifierKeysOf(flags & eventFlagsOfXState(wanted & ~heldBits))) pressed.push_back(key);
    for (auto key : released) input.push_back(X11FakeInput::key(key, false));
    for (auto key : pressed) input.push_back(X11FakeInput::key(key, true));
    input.push_back(button);
    for (auto it = pressed.rbegin(); it != pressed.rend(); ++it) input.push_back(X11FakeInput::key(*it, false));
    for (auto key : released) input.push_back(X11FakeInput::key(key, true));
}

// A key down presses the event's modifiers around the key and releases them again, so that a key
// up posted without flags never leaves a modifier held.
std::vector<X11FakeInput> keyInputOf(const CGEvent& event) {
    auto key = xKeyCodeOfVirtualKey(event.keyCode);
    if (!key) return {};
    if (event.type == CGEventType::keyUp) return {X11FakeInput::key(*key, false)};
    std::vector<X11FakeInput> input;
    auto modifiers = xModifierKeysOf(event.flags);
    for (auto modifier : modifiers) input.push_back(X11FakeInput::key(modifier, true));
    input.push_back(X11FakeInput::key(*key, true));
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) input.push_back(X11FakeInput::key(*it, false));
    return input;
}

}  // namespace

std::vector<X11FakeInput> fakeInputOf(const CGEvent& event,
                                      const std::function<std::vector<X11HeldModifier>()>& heldModifiers) {
    switch (event.type) {
        case CGEventType::mouseMoved:
        case CGEventType::leftMouseDragged:
        case CGEventType::rightMouseDragged: return {X11FakeInput::motion(event.location)};
        case CGEventType::keyDown:
        case CGEventType::keyUp: return keyInputOf(event);
        default: break;
    }
    auto button = xButtonOf(event.type);
    if (!button) return {};  // nothing else is ever posted
    std::vector<X11FakeInput> input{X11FakeInput::motion(event.location)};
    appendButtonWithFlags(input, X11FakeInput::button(button->first, button->second), event.flags,
                          heldModifiers ? heldModifiers() : std::vector<X11HeldModifier>{});
    return input;
}

}  // namespace swisky
