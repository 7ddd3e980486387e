#include <gtest/gtest.h>

#include <algorithm>

#include "platform/linux/x11/EvdevKeyCodes.h"
#include "platform/linux/x11/LinuxModifiers.h"
#include "foundation/ManualRunLoop.h"
#include "platform/linux/x11/X11FakeInput.h"
#include "platform/linux/x11/X11InputBatch.h"

namespace swisky {
namespace {

using In = X11FakeInput;

constexpr CGPoint kAt{40, 50};
constexpr CGKeyCode kReturn = 0x24;
const X11HeldModifier kAltHeld{kXKeyCodeAltL, kXMod1Mask};
const X11HeldModifier kCtrlHeld{kXKeyCodeControlL, kXControlMask};
const X11HeldModifier kShiftHeld{kXKeyCodeShiftL, kXShiftMask};
const X11HeldModifier kSuperHeld{kXKeyCodeSuperL, kXMod4Mask};

// The input of an event as it is written while the user holds `held`.
std::vector<X11FakeInput> written(const CGEvent& event, const std::vector<X11HeldModifier>& held) {
    return withHeldModifiersResolved(fakeInputOf(event), [&] { return held; });
}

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
        EXPECT_EQ(written(c.event, c.held), c.expected);
    }
}

// A synthesised key goes down with exactly its event's modifiers: the select-all of a kept text,
// posted while the user still holds the shortcut's Shift, must be Ctrl+A, not Ctrl+Shift+A.
TEST(X11FakeInputTest, AKeyCarriesTheEventsFlagsWhateverTheUserHolds) {
    auto a = *xKeyCodeOfVirtualKey(0);
    auto keyA = [](CGEventType type, CGEventFlags flags) {
        CGEvent e = event(type, flags);
        e.keyCode = 0;
        return e;
    };
    const ButtonCase cases[] = {
        {"Command-A with nothing held", keyA(CGEventType::keyDown, kCGEventFlagMaskCommand), {},
         {In::key(kXKeyCodeControlL, true), In::key(a, true), In::key(kXKeyCodeControlL, false)}},
        {"Command-A while the shortcut's Ctrl and Shift are held", keyA(CGEventType::keyDown, kCGEventFlagMaskCommand),
         {kCtrlHeld, kShiftHeld},
         {In::key(kXKeyCodeShiftL, false), In::key(a, true), In::key(kXKeyCodeShiftL, true)}},
        {"a key up is the key alone", keyA(CGEventType::keyUp, kCGEventFlagMaskCommand), {kShiftHeld},
         {In::key(a, false)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(written(c.event, c.held), c.expected);
    }
}

// What is held is asked once per write that needs it, never for key ups and moves (a round trip
// each would be wasted).
TEST(X11FakeInputTest, HeldModifiersAreAskedOncePerWriteThatCarriesFlags) {
    int asked = 0;
    auto held = [&] {
        ++asked;
        return std::vector<X11HeldModifier>{kAltHeld};
    };
    auto write = fakeInputOf(event(CGEventType::leftMouseDown));
    auto up = fakeInputOf(event(CGEventType::leftMouseUp));
    write.insert(write.end(), up.begin(), up.end());
    withHeldModifiersResolved(write, held);
    EXPECT_EQ(asked, 1);
    withHeldModifiersResolved(fakeInputOf(event(CGEventType::keyUp)), held);
    withHeldModifiersResolved(fakeInputOf(event(CGEventType::mouseMoved)), held);
    EXPECT_TRUE(fakeInputOf(event(CGEventType::scrollWheel)).empty());
    EXPECT_EQ(asked, 1);
}

// The double-click row (Control-Option-Command-Return: Super, Alt and Ctrl held) posts two clicks
// at once; the second goes out a moment later, by which time the user has let go. It must not press
// again the modifiers the first click lifted: they would stay down for good.
TEST(X11FakeInputTest, TheSecondClickOfADoubleClickTakesTheModifiersAsTheyAreWhenItIsWritten) {
    auto loop = std::make_shared<ManualRunLoop>();
    RunLoop::install(loop);
    std::vector<X11HeldModifier> held{kCtrlHeld, kAltHeld, kSuperHeld};
    std::vector<std::vector<In>> writes;
    {
        X11InputBatch batch([&](const std::vector<In>& input) {
            writes.push_back(withHeldModifiersResolved(input, [&] { return held; }));
        });
        for (int click = 0; click < 2; ++click)
            for (auto type : {CGEventType::leftMouseDown, CGEventType::leftMouseUp}) batch.add(fakeInputOf(event(type)));
        held.clear();  // the user lets go
        loop->advance(X11InputBatch::kPressSpacing);
    }
    RunLoop::install(nullptr);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1], (std::vector<In>{In::motion(kAt), In::button(1, true), In::motion(kAt), In::button(1, false)}));
}

// A user's let-go that lands while a write is on its way, before the write presses the modifier
// again, finds the key already up and does nothing: the press again would leave it down for good.
// The server's key releases tell: one more than the write's own is the user's.
TEST(X11FakeInputTest, AModifierLetGoWhileTheWriteWasOnItsWayIsLetGoAgain) {
    constexpr unsigned kCtrl = kXKeyCodeControlL, kAlt = kXKeyCodeAltL, kShift = kXKeyCodeShiftL;
    auto click = written(event(CGEventType::leftMouseDown), {kCtrlHeld, kAltHeld});  // Ctrl and Alt up, click, down again
    auto twoKeys = written(event(CGEventType::leftMouseDown), {kCtrlHeld});
    auto second = written(event(CGEventType::leftMouseUp), {kCtrlHeld});
    twoKeys.insert(twoKeys.end(), second.begin(), second.end());  // Ctrl up and down again twice
    auto commandClick = written(event(CGEventType::leftMouseDown, kCGEventFlagMaskCommand | kCGEventFlagMaskShift),
                                {kCtrlHeld});  // Shift pressed for the click and let go after it
    struct Case {
        const char* name;
        std::vector<In> written;
        std::vector<unsigned> released;
        std::vector<unsigned> letGo;
    };
    const Case cases[] = {
        {"only the write's own releases", click, {kCtrl, kAlt}, {}},
        {"the user let go of Ctrl meanwhile", click, {kCtrl, kAlt, kCtrl}, {kCtrl}},
        {"the user's let-go came first", click, {kAlt, kCtrl, kAlt, kCtrl}, {kCtrl, kAlt}},
        {"no releases seen (no XInput 2)", click, {}, {}},
        {"a key the write left alone", click, {kCtrl, kAlt, kShift}, {}},
        {"Ctrl pressed again twice, released twice by the write", twoKeys, {kCtrl, kCtrl}, {}},
        {"Ctrl pressed again twice, and the user's let-go", twoKeys, {kCtrl, kCtrl, kCtrl}, {kCtrl}},
        {"a modifier pressed for the click ends up anyway", commandClick, {kShift, kShift}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto letGo = modifiersLetGoMeanwhile(c.written, c.released);
        std::sort(letGo.begin(), letGo.end());
        auto expected = c.letGo;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(letGo, expected);
    }
}

}  // namespace
}  // namespace swisky
