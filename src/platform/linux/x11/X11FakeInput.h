#pragma once

#include <functional>
#include <vector>

#include "platform/Events.h"

// No Xlib here (see X11Connection.h).

namespace swisky {

// One piece of synthesised input for XTest: a pointer move to a root point (top-left origin), or a
// button or key (X numbering) going down or up. A button, or a key going down, that must carry an
// event's modifier flags says so (`carriesFlags`) until the held modifiers are resolved around it.
struct X11FakeInput {
    enum class Kind { motion, button, key };
    Kind kind = Kind::motion;
    unsigned code = 0;
    bool down = false;
    CGPoint point;
    bool carriesFlags = false;
    CGEventFlags flags = 0;

    static X11FakeInput motion(CGPoint point) { return {Kind::motion, 0, false, point}; }
    static X11FakeInput button(unsigned code, bool down) { return {Kind::button, code, down, {}}; }
    static X11FakeInput key(unsigned code, bool down) { return {Kind::key, code, down, {}}; }
    X11FakeInput carrying(CGEventFlags eventFlags) const {
        X11FakeInput flagged = *this;
        flagged.carriesFlags = true;
        flagged.flags = eventFlags;
        return flagged;
    }
    bool isPress() const { return kind == Kind::button && down; }
    bool operator==(const X11FakeInput&) const = default;
};

// A key held down now that sets one of the four modifiers, with the state bit it sets.
struct X11HeldModifier {
    unsigned keyCode;
    unsigned stateBit;
};

// The XTest input that stands for a posted event, in order: a button event moves the pointer to its
// point first. Its button, or its key going down, carries the event's flags, resolved at the moment
// it is written (see below). Empty for events that are never posted.
std::vector<X11FakeInput> fakeInputOf(const CGEvent& event);

// The input as it goes to the server now: each item that carries flags gets exactly those
// modifiers, not what the user holds: `heldModifiers` (asked once, only when an item carries flags,
// just before the write) are released around it where the flags lack them and pressed again after
// it, the flags' other modifiers pressed for it and released after. Asked at the write, not when
// the event was posted: a write that waits (the second click of a double click) would otherwise
// press again modifiers the user has let go of meanwhile, and they would stay down.
std::vector<X11FakeInput> withHeldModifiersResolved(const std::vector<X11FakeInput>& input,
                                                    const std::function<std::vector<X11HeldModifier>()>& heldModifiers);

// The modifier keys a write pressed again at its end (released around an item, then pressed) that
// the user let go of while it was on its way: `released` (the key releases the server handled from
// the reading of the held modifiers until after the write, the write's own among them, in any
// order) holds more releases of such a key than the write does. A release that landed before the
// write's press again did nothing, the key being up already, so the press left the key down although
// no hand holds it; these keys are to be let go at once.
std::vector<unsigned> modifiersLetGoMeanwhile(const std::vector<X11FakeInput>& written,
                                              const std::vector<unsigned>& released);

}  // namespace swisky
