#include "platform/KeyEvents.h"

#include <QKeyEvent>

#include "platform/linux/EvdevKeyCodes.h"

namespace swisky {

namespace {

// X modifier state bits.
constexpr quint32 kShiftMask = 1 << 0, kControlMask = 1 << 2, kMod1Mask = 1 << 3, kMod4Mask = 1 << 6;

CGEventFlags flagsOfX11State(quint32 state) {
    CGEventFlags flags = 0;
    if (state & kShiftMask) flags |= kCGEventFlagMaskShift;
    if (state & kControlMask) flags |= kCGEventFlagMaskCommand;
    if (state & kMod1Mask) flags |= kCGEventFlagMaskAlternate;
    if (state & kMod4Mask) flags |= kCGEventFlagMaskControl;
    return flags;
}

}  // namespace

CGEventRef CGEventOfKeyEvent(const QKeyEvent& event) {
    if (event.nativeScanCode() == 0) return nullptr;
    auto keyCode = virtualKeyOfXKeyCode(event.nativeScanCode());
    if (!keyCode) return nullptr;
    auto cgEvent = CGEventCreateKeyboardEvent(nullptr, *keyCode, true);
    if (!cgEvent) return nullptr;
    CGEventSetFlags(cgEvent, flagsOfX11State(event.nativeModifiers()));
    return cgEvent;
}

}  // namespace swisky
