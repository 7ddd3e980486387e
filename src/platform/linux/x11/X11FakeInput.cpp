#include "platform/linux/x11/X11FakeInput.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/linux/x11/EvdevKeyCodes.h"
#include "platform/linux/x11/LinuxModifiers.h"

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

// Held modifiers the flags lack are released for the item (an Alt-click moves windows in many
// window managers, a held Shift turns Ctrl+A into Ctrl+Shift+A) and pressed again after it;
// modifiers the flags name are pressed for it.
void appendWithFlags(std::vector<X11FakeInput>& input, X11FakeInput item, const std::vector<X11HeldModifier>& held) {
    unsigned wanted = xStateOfEventFlags(item.flags), heldBits = 0;
    std::vector<unsigned> released, pressed;
    for (auto [key, bit] : held) {
        heldBits |= bit;
        if (!(wanted & bit)) released.push_back(key);
    }
    for (auto key : xModifierKeysOf(item.flags & eventFlagsOfXState(wanted & ~heldBits))) pressed.push_back(key);
    item.carriesFlags = false;
    item.flags = 0;
    for (auto key : released) input.push_back(X11FakeInput::key(key, false));
    for (auto key : pressed) input.push_back(X11FakeInput::key(key, true));
    input.push_back(item);
    for (auto it = pressed.rbegin(); it != pressed.rend(); ++it) input.push_back(X11FakeInput::key(*it, false));
    for (auto key : released) input.push_back(X11FakeInput::key(key, true));
}

// A key up carries no flags: the key down released whatever it pressed.
std::vector<X11FakeInput> keyInputOf(const CGEvent& event) {
    auto key = xKeyCodeOfVirtualKey(event.keyCode);
    if (!key) return {};
    if (event.type == CGEventType::keyUp) return {X11FakeInput::key(*key, false)};
    return {X11FakeInput::key(*key, true).carrying(event.flags)};
}

}  // namespace

std::vector<X11FakeInput> fakeInputOf(const CGEvent& event) {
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
    return {X11FakeInput::motion(event.location), X11FakeInput::button(button->first, button->second).carrying(event.flags)};
}

std::vector<X11FakeInput> withHeldModifiersResolved(const std::vector<X11FakeInput>& input,
                                                    const std::function<std::vector<X11HeldModifier>()>& heldModifiers) {
    std::optional<std::vector<X11HeldModifier>> held;
    std::vector<X11FakeInput> resolved;
    for (const auto& item : input) {
        if (!item.carriesFlags) {
            resolved.push_back(item);
            continue;
        }
        if (!held) held = heldModifiers ? heldModifiers() : std::vector<X11HeldModifier>{};
        appendWithFlags(resolved, item, *held);
    }
    return resolved;
}

std::vector<unsigned> modifiersLetGoMeanwhile(const std::vector<X11FakeInput>& written,
                                              const std::vector<unsigned>& released) {
    std::vector<unsigned> letGo;
    for (auto it = written.rbegin(); it != written.rend(); ++it) {
        if (it->kind != X11FakeInput::Kind::key) continue;
        unsigned key = it->code;
        auto sameKey = [key](const X11FakeInput& item) { return item.kind == X11FakeInput::Kind::key && item.code == key; };
        if (std::any_of(written.rbegin(), it, sameKey)) continue;  // a later item of this key decides
        auto ours = std::count(written.begin(), written.end(), X11FakeInput::key(key, false));
        bool pressedAgain = it->down && ours > 0;
        if (pressedAgain && std::count(released.begin(), released.end(), key) > ours) letGo.push_back(key);
    }
    return letGo;
}

}  // namespace swisky
