#include "platform/linux/x11/LinuxModifiers.h"

#include <QtCore/qnamespace.h>

namespace swisky {

namespace {

struct ModifierPlace {
    CGEventFlags flag;
    unsigned xBit;
    unsigned xKey;
    unsigned qt;
};

// In press order for synthesised keys.
constexpr ModifierPlace kPlaces[] = {
    {kCGEventFlagMaskCommand, kXControlMask, kXKeyCodeControlL, Qt::ControlModifier},
    {kCGEventFlagMaskControl, kXMod4Mask, kXKeyCodeSuperL, Qt::MetaModifier},
    {kCGEventFlagMaskAlternate, kXMod1Mask, kXKeyCodeAltL, Qt::AltModifier},
    {kCGEventFlagMaskShift, kXShiftMask, kXKeyCodeShiftL, Qt::ShiftModifier},
};

}  // namespace

CGEventFlags eventFlagsOfXState(unsigned state) {
    CGEventFlags flags = 0;
    for (const auto& place : kPlaces)
        if (state & place.xBit) flags |= place.flag;
    return flags;
}

unsigned xStateOfEventFlags(CGEventFlags flags) {
    unsigned state = 0;
    for (const auto& place : kPlaces)
        if (flags & place.flag) state |= place.xBit;
    return state;
}

std::vector<unsigned> xModifierKeysOf(CGEventFlags flags) {
    std::vector<unsigned> keys;
    for (const auto& place : kPlaces)
        if (flags & place.flag) keys.push_back(place.xKey);
    return keys;
}

unsigned xModifierKeyOfStateBit(unsigned bit) {
    for (const auto& place : kPlaces)
        if (place.xBit == bit) return place.xKey;
    return 0;
}

CGEventFlags eventFlagsOfQtModifierBits(unsigned qtModifiers) {
    CGEventFlags flags = 0;
    for (const auto& place : kPlaces)
        if (qtModifiers & place.qt) flags |= place.flag;
    return flags;
}

}  // namespace swisky
