#pragma once

#include <functional>
#include <vector>

#include "platform/Events.h"

// No Xlib here (see X11Connection.h).

namespace swisky {

// One piece of synthesised input for XTest: a pointer move to a root point (top-left origin), or a
// button or key (X numbering) going down or up.
struct X11FakeInput {
    enum class Kind { motion, button, key };
    Kind kind = Kind::motion;
    unsigned code = 0;
    bool down = false;
    CGPoint point;

    static X11FakeInput motion(CGPoint point) { return {Kind::motion, 0, false, point}; }
    static X11FakeInput button(unsigned code, bool down) { return {Kind::button, code, down, {}}; }
    static X11FakeInput key(unsigned code, bool down) { return {Kind::key, code, down, {}}; }
    bool isPress() const { return kind == Kind::button && down; }
    bool operator==(const X11FakeInput&) const = default;
};

// A key held down now that sets one of the four modifiers, with the state bit it sets.
struct X11HeldModifier {
    unsigned keyCode;
    unsigned stateBit;
};

// The XTest input that stands for a posted event, in order. A button event moves the pointer to its
// point first and carries the event's flags, not whatever the user holds: `heldModifiers` (asked
// only for button events) are released around it where the flags lack them. Empty for events that
// are never posted.
std::vector<X11FakeInput> fakeInputOf(const CGEvent& event,
                                      const std::function<std::vector<X11HeldModifier>()>& heldModifiers);

}  // namespace swisky
