#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

#include "platform/linux/x11/EvdevKeyCodes.h"
#include "platform/linux/x11/LinuxModifiers.h"

namespace swisky {
namespace {

// Command is the Ctrl key, Control the Super key, Option Alt, Shift Shift: on every path.
struct ModifierCase {
    const char* name;
    CGEventFlags flags;
    unsigned xState;
    std::vector<unsigned> xKeys;
    Qt::KeyboardModifiers qt;
};

const ModifierCase kCases[] = {
    {"none", 0, 0, {}, Qt::NoModifier},
    {"command", kCGEventFlagMaskCommand, kXControlMask, {kXKeyCodeControlL}, Qt::ControlModifier},
    {"control", kCGEventFlagMaskControl, kXMod4Mask, {kXKeyCodeSuperL}, Qt::MetaModifier},
    {"option", kCGEventFlagMaskAlternate, kXMod1Mask, {kXKeyCodeAltL}, Qt::AltModifier},
    {"shift", kCGEventFlagMaskShift, kXShiftMask, {kXKeyCodeShiftL}, Qt::ShiftModifier},
    {"command-shift", kCGEventFlagMaskCommand | kCGEventFlagMaskShift, kXControlMask | kXShiftMask,
     {kXKeyCodeControlL, kXKeyCodeShiftL}, Qt::ControlModifier | Qt::ShiftModifier},
    {"all four",
     kCGEventFlagMaskCommand | kCGEventFlagMaskControl | kCGEventFlagMaskAlternate | kCGEventFlagMaskShift,
     kXModifierBits, {kXKeyCodeControlL, kXKeyCodeSuperL, kXKeyCodeAltL, kXKeyCodeShiftL},
     Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier | Qt::ShiftModifier},
};

TEST(LinuxModifiersTest, EveryPathMapsTheSameWay) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(xStateOfEventFlags(c.flags), c.xState);
        EXPECT_EQ(eventFlagsOfXState(c.xState), c.flags);
        EXPECT_EQ(xModifierKeysOf(c.flags), c.xKeys);
        EXPECT_EQ(eventFlagsOfQtModifiers(c.qt), c.flags);
    }
}

// Locks, pointer buttons and the remaining modifier bits are no modifiers; fn has no X key.
TEST(LinuxModifiersTest, OtherStateBitsAndFlagsAreLeftOut) {
    unsigned capsNumAndButton1 = kXLockMask | (1u << 4) | (1u << 8);
    EXPECT_EQ(eventFlagsOfXState(capsNumAndButton1 | kXShiftMask), kCGEventFlagMaskShift);
    EXPECT_EQ(xStateOfEventFlags(kCGEventFlagMaskSecondaryFn), 0u);
    EXPECT_TRUE(xModifierKeysOf(kCGEventFlagMaskSecondaryFn).empty());
    EXPECT_EQ(eventFlagsOfQtModifiers(Qt::KeyboardModifiers(Qt::KeypadModifier)), 0u);
}

// The modifier keys' own virtual key codes sit on the same keys as their flags.
TEST(LinuxModifiersTest, ModifierVirtualKeysFollowTheMapping) {
    constexpr CGKeyCode kCommand = 0x37, kControl = 0x3B, kOption = 0x3A, kShift = 0x38;
    EXPECT_EQ(xKeyCodeOfVirtualKey(kCommand), kXKeyCodeControlL);
    EXPECT_EQ(xKeyCodeOfVirtualKey(kControl), kXKeyCodeSuperL);
    EXPECT_EQ(xKeyCodeOfVirtualKey(kOption), kXKeyCodeAltL);
    EXPECT_EQ(xKeyCodeOfVirtualKey(kShift), kXKeyCodeShiftL);
}

}  // namespace
}  // namespace swisky
