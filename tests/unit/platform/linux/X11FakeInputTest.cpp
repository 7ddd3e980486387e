#include <gtest/gtest.h>

#include "platform/linux/EvdevKeyCodes.h"
#include "platform/linux/LinuxModifiers.h"
#include "platform/linux/X11FakeInput.h"

namespace swisky {
namespace {

using In = X11FakeInput;

constexpr CGPoint kAt{40, 50};
constexpr CGKeyCode kReturn = 0x24;
const X11HeldModifier kAltHeld{kXKeyCodeAltL, kXMod1Mask};
const X11HeldModifier kCtrlHeld{kXKeyCodeControlL, kXControlMask};

CGEvent event(CGEventType type, CGEventFlags flags = 0) {
    CGEvent e;
    e.type = type;
    e.location = kAt;
    e.keyCode = kReturn;
    e.flags = flags;
    return e;
}

struct ButtonCase {
    const char* name;
    CGEvent event;
    std::vector<X11HeldModifier> held;
    std::vector<In> expected;
};

// The button carries the event's flags whatever the user holds, and every modifier it touches
// is back as the user holds it afterwards.
TEST(X11FakeInputTest, ButtonsMoveThePointerAndCarryTheEventsFlags) {
    const ButtonCase cases[] = {
        {"left down", event(CGEventType::leftMouseDown), {}, {In::motion(kAt), In::button(1, true)}},
        {"right up", event(CGEventType::rightMouseUp), {}, {In::motion(kAt), In::button(3, false)}},
        {"held Alt is lifted for a flagless click",
         event(CGEventType::leftMouseDown),
         {kAltHeld},
         {In::motion(kAt), In::key(kXKeyCodeAltL, false), In::button(1, true), In::key(kXKeyCodeAltL, true)}},
        {"Command pressed for a Command-click",
         event(CGEventType::leftMouseUp, kCGEventFlagMaskCommand),
         {},
         {In::motion(kAt), In::key(kXKeyCodeControlL, true), In::button(1, false),
          In::key(kXKeyCodeControlL, false)}},
        {"Command already held is left alone",
         event(CGEventType::leftMouseDown, kCGEventFlagMaskCommand),
         {kCtrlHeld},
         {In::motion(kAt), In::button(1, true)}},
        {"held Alt swapped for Shift",
         event(CGEventType::leftMouseDown, kCGEventFlagMaskShift),
         {kAltHeld},
         {In::motion(kAt), In::key(kXKeyCodeAltL, false), In::key(kXKeyCodeShiftL, true), In::button(1, true),
          In::key(kXKeyCodeShiftL, false), In::key(kXKeyCodeAltL, true)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fakeInputOf(c.event, [&] { return c.held; }), c.expected);
    }
}

// Keys and moves never ask the server what is held (a round trip per key would be wasted).
TEST(X11FakeInputTest, KeysAndMovesDoNotAskForHeldModifiers) {
    int asked = 0;
    auto held = [&] {
        ++asked;
        return std::vector<X11HeldModifier>{kAltHeld};
    };
    auto returnKey = *xKeyCodeOfVirtualKey(kReturn);
    EXPECT_EQ(fakeInputOf(event(CGEventType::keyDown, kCGEventFlagMaskShift), held),
              (std::vector<In>{In::key(kXKeyCodeShiftL, true), In::key(returnKey, true),
                               In::key(kXKeyCodeShiftL, false)}));
    EXPECT_EQ(fakeInputOf(event(CGEventType::keyUp, kCGEventFlagMaskShift), held),
              (std::vector<In>{In::key(returnKey, false)}));
    EXPECT_EQ(fakeInputOf(event(CGEventType::mouseMoved), held), (std::vector<In>{In::motion(kAt)}));
    EXPECT_TRUE(fakeInputOf(event(CGEventType::scrollWheel), held).empty());
    EXPECT_EQ(asked, 0);
}

}  // namespace
}  // namespace swisky
