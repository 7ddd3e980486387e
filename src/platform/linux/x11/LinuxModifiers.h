#pragma once

#include <vector>

#include "platform/Events.h"

// Neither Xlib nor Qt here: Xlib's macros clash with Qt's headers, and both kinds of file use this.

namespace swisky {

// The one place where the platform's modifiers meet the Linux desktop's, mapped the way Qt maps
// them between the two systems, so that Command shortcuts are the Ctrl shortcuts Linux users know:
//   Command = Ctrl key, Control = Super (logo) key, Option = Alt key, Shift = Shift key.

// X modifier state bits (as X.h defines them; Alt on Mod1 and Super on Mod4, the usual modifier map).
inline constexpr unsigned kXShiftMask = 1u << 0;
inline constexpr unsigned kXLockMask = 1u << 1;
inline constexpr unsigned kXControlMask = 1u << 2;
inline constexpr unsigned kXMod1Mask = 1u << 3;
inline constexpr unsigned kXMod4Mask = 1u << 6;
// The bits the four modifiers use; NumLock, CapsLock and the rest are left out of every mapping.
inline constexpr unsigned kXModifierBits = kXShiftMask | kXControlMask | kXMod1Mask | kXMod4Mask;

// X key codes of the left modifier keys.
inline constexpr unsigned kXKeyCodeShiftL = 50;
inline constexpr unsigned kXKeyCodeControlL = 37;
inline constexpr unsigned kXKeyCodeAltL = 64;
inline constexpr unsigned kXKeyCodeSuperL = 133;

// The flags of an X key or button event's state (or of XQueryPointer's mask).
CGEventFlags eventFlagsOfXState(unsigned state);
// The X state bits of the flags, e.g. for XGrabKey.
unsigned xStateOfEventFlags(CGEventFlags flags);
// The X key codes to hold for the flags, in press order (release in reverse).
std::vector<unsigned> xModifierKeysOf(CGEventFlags flags);
// The X key code of the left key that sets one state bit; 0 for other bits.
unsigned xModifierKeyOfStateBit(unsigned bit);
// The flags of Qt's modifiers as Qt reports them on X11 (Ctrl as ControlModifier, Super as
// MetaModifier): pass a Qt::KeyboardModifiers, or its toInt().
CGEventFlags eventFlagsOfQtModifierBits(unsigned qtModifiers);
template <class QtModifiers>
CGEventFlags eventFlagsOfQtModifiers(QtModifiers modifiers) {
    return eventFlagsOfQtModifierBits(static_cast<unsigned>(modifiers.toInt()));
}

}  // namespace swisky
