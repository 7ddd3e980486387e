#include "input/KeyCombinationAdaptor.h"

#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/UsKeyboardLayout.h"

namespace swisky {
namespace {

using K = LayoutKey;
using V = VimKey;

// Keeps every posted event.
class RecordingWindowServer final : public WindowServerBackend {
public:
    std::optional<ValueList> windowList() override { return std::nullopt; }
    void post(const CGEvent& event) override { posted.push_back(event); }
    CFMachPortRef createEventTap(CGEventMask, CGEventTapCallBack) override { return nullptr; }
    CGPoint mouseLocation() override { return {}; }

    std::vector<CGEvent> posted;
};

// The US layout, except for the keys listed as unreadable.
class PartialLayout final : public KeyboardLayoutBackend {
public:
    explicit PartialLayout(std::vector<LayoutKey> unreadable) : unreadable_(std::move(unreadable)) {}
    std::optional<LayoutKey> layoutKeyOf(CGKeyCode keyCode) override { return usLayoutKeyOf(keyCode); }
    std::optional<CGKeyCode> keyCodeOf(LayoutKey key) override {
        if (std::find(unreadable_.begin(), unreadable_.end(), key) != unreadable_.end()) return std::nullopt;
        return usKeyCodeOf(key);
    }

private:
    std::vector<LayoutKey> unreadable_;
};

constexpr CGEventFlags kFn = kCGEventFlagMaskSecondaryFn;
constexpr CGEventFlags kControl = kCGEventFlagMaskControl;
constexpr CGEventFlags kOption = kCGEventFlagMaskAlternate;
constexpr CGEventFlags kShift = kCGEventFlagMaskShift;
constexpr CGEventFlags kCommand = kCGEventFlagMaskCommand;

class KeyCombinationAdaptorTest : public testing::Test {
protected:
    void SetUp() override { installLayout(std::make_shared<UsKeyboardLayout>()); }

    void installLayout(std::shared_ptr<KeyboardLayoutBackend> layout) {
        Platform::install({.windowServer = windowServer, .keyboardLayout = std::move(layout)});
    }

    static CGEventRef keyEvent(CGKeyCode code, CGEventFlags flags, bool down = true) {
        auto event = CGEventCreateKeyboardEvent(nullptr, code, down);
        CGEventSetFlags(event, flags);
        return event;
    }

    std::shared_ptr<RecordingWindowServer> windowServer = std::make_shared<RecordingWindowServer>();
};

struct FromEventCase {
    std::string name;
    CGKeyCode code;
    CGEventFlags flags;
    LayoutKey key;
    KeyModifiers modifiers;
    std::optional<VimKey> vimKey;
};

TEST_F(KeyCombinationAdaptorTest, ReadsKeyDownEvents) {
    const std::vector<FromEventCase> cases{
        {"Shift-A", 0, kShift, K::a, {.shift = true}, V::A},
        {"Command-A", 0, kCommand, K::a, {.command = true}, std::nullopt},
        {"Control-B", 11, kControl, K::b, {.control = true}, V::controlB},
        {"Control-Shift-B", 11, kControl | kShift, K::b, {.control = true, .shift = true}, std::nullopt},
        {"Option-J", 38, kOption, K::j, {.option = true}, std::nullopt},
        {"M", 46, 0, K::m, {}, std::nullopt},
        {"Shift-M", 46, kShift, K::m, {.shift = true}, V::M},
        {"Shift-K", 40, kShift, K::k, {.shift = true}, std::nullopt},
        {"Escape", 53, 0, K::escape, {}, V::escape},
        // Arrows and the other navigation keys come with fn from the hardware; it is dropped for them only.
        {"fn-Down Arrow", 125, kFn, K::downArrow, {}, V::downArrow},
        {"fn-Shift-Left Arrow", 123, kFn | kShift, K::leftArrow, {.shift = true}, V::shiftLeftArrow},
        {"fn-Home", 115, kFn, K::home, {}, V::home},
        {"fn-Page Down", 121, kFn, K::pageDown, {}, V::pageDown},
        {"fn-keypad Enter", 76, kFn, K::keypadEnter, {}, V::enter},
        {"fn-A", 0, kFn, K::a, {.fn = true}, V::a},
        {"fn-F1", 122, kFn, K::f1, {.fn = true}, std::nullopt},
        {"fn-Forward Delete", 117, kFn, K::forwardDelete, {.fn = true}, V::delete_},
        // Bits other than the five modifiers (Caps Lock, device bits) are ignored.
        {"Caps Lock-A", 0, 0x10000 | 0x100, K::a, {}, V::a},
        {"everything-A", 0, kFn | kControl | kOption | kShift | kCommand, K::a,
         {.fn = true, .control = true, .option = true, .shift = true, .command = true}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto combination = KeyCombinationAdaptor::fromCGEvent(keyEvent(c.code, c.flags));
        ASSERT_TRUE(combination.has_value()) << c.name;
        EXPECT_EQ(combination->key, c.key) << c.name;
        EXPECT_EQ(combination->fn, c.modifiers.fn) << c.name;
        EXPECT_EQ(combination->control, c.modifiers.control) << c.name;
        EXPECT_EQ(combination->option, c.modifiers.option) << c.name;
        EXPECT_EQ(combination->shift, c.modifiers.shift) << c.name;
        EXPECT_EQ(combination->command, c.modifiers.command) << c.name;
        EXPECT_EQ(combination->vimKey, c.vimKey) << c.name;
        EXPECT_EQ(combination->action, KeyCombinationAction::press) << c.name;
    }
}

TEST_F(KeyCombinationAdaptorTest, KeyUpAndOtherTypesAreReleasesEqualToThePress) {
    auto down = KeyCombinationAdaptor::fromCGEvent(keyEvent(0, kShift, true));
    auto up = KeyCombinationAdaptor::fromCGEvent(keyEvent(0, kShift, false));
    ASSERT_TRUE(down && up);
    EXPECT_EQ(up->action, KeyCombinationAction::release);
    EXPECT_EQ(up->vimKey, V::A);
    EXPECT_EQ(*down, *up);

    auto flagsChanged = keyEvent(0, kShift);
    flagsChanged->type = CGEventType::flagsChanged;
    EXPECT_EQ(KeyCombinationAdaptor::fromCGEvent(flagsChanged)->action, KeyCombinationAction::release);
}

TEST_F(KeyCombinationAdaptorTest, CodesWithNoLayoutKeyGiveNothing) {
    for (CGKeyCode code : {0x37, 0x38, 0x3F, 0x48, 0x7F, 0x1000})
        EXPECT_FALSE(KeyCombinationAdaptor::fromCGEvent(keyEvent(code, 0)).has_value()) << code;
    EXPECT_FALSE(KeyCombinationAdaptor::fromCGEvent(nullptr).has_value());
}

struct ToEventsCase {
    std::string name;
    KeyCombination combination;
    std::vector<std::pair<CGEventType, CGKeyCode>> events;
    CGEventFlags flags;
};

TEST_F(KeyCombinationAdaptorTest, MakesTheEventsOfTheAction) {
    using enum KeyCombinationAction;
    const std::vector<ToEventsCase> cases{
        {"Command-A both", KeyCombination(K::a, {.command = true}, both),
         {{CGEventType::keyDown, 0}, {CGEventType::keyUp, 0}}, kCommand},
        {"Command-A press", KeyCombination(K::a, {.command = true}, press), {{CGEventType::keyDown, 0}}, kCommand},
        {"Command-A release", KeyCombination(K::a, {.command = true}, release), {{CGEventType::keyUp, 0}}, kCommand},
        {"Return", KeyCombination(K::returnKey), {{CGEventType::keyDown, 36}, {CGEventType::keyUp, 36}}, 0},
        {"every modifier", KeyCombination(K::space, {true, true, true, true, true}, press),
         {{CGEventType::keyDown, 49}}, kFn | kControl | kOption | kShift | kCommand},
        {"Control-Shift-Up", KeyCombination(K::upArrow, {.control = true, .shift = true}, release),
         {{CGEventType::keyUp, 126}}, kControl | kShift},
        // JIS keys at the places of US keys take those keys' codes.
        {"JIS @", KeyCombination(K::jisAtSign, {}, press), {{CGEventType::keyDown, 33}}, 0},
        {"JIS ^", KeyCombination(K::jisCaret, {}, press), {{CGEventType::keyDown, 24}}, 0},
        {"JIS :", KeyCombination(K::jisColon, {}, press), {{CGEventType::keyDown, 39}}, 0},
    };
    for (const auto& c : cases) {
        auto events = KeyCombinationAdaptor::toCGEvents(c.combination);
        ASSERT_EQ(events.size(), c.events.size()) << c.name;
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(CGEventGetType(events[i]), c.events[i].first) << c.name << " #" << i;
            EXPECT_EQ(CGEventGetIntegerValueField(events[i], CGEventField::keyboardEventKeycode), c.events[i].second)
                << c.name << " #" << i;
            EXPECT_EQ(CGEventGetFlags(events[i]), c.flags) << c.name << " #" << i;
        }
    }
}

TEST_F(KeyCombinationAdaptorTest, RoundTripsEveryKeyWithItsModifiers) {
    for (LayoutKey key : allLayoutKeys()) {
        if (key == K::jisAtSign || key == K::jisCaret || key == K::jisColon) continue;  // share US codes
        KeyCombination original(key, {.control = true, .shift = true}, KeyCombinationAction::press);
        auto back = KeyCombinationAdaptor::fromCGEvent(KeyCombinationAdaptor::toCGEvent(original, true));
        ASSERT_TRUE(back.has_value()) << layoutKeyName(key);
        EXPECT_EQ(*back, original) << layoutKeyName(key);
    }
}

TEST_F(KeyCombinationAdaptorTest, UsesUsCodesForKeysTheLayoutCannotRead) {
    installLayout(std::make_shared<PartialLayout>(std::vector{K::forwardDelete, K::a}));
    auto forwardDelete = KeyCombinationAdaptor::toCGEvent(KeyCombination(K::forwardDelete), true);
    ASSERT_TRUE(forwardDelete);
    EXPECT_EQ(CGEventGetIntegerValueField(forwardDelete, CGEventField::keyboardEventKeycode), 117);
    EXPECT_EQ(KeyCombinationAdaptor::toCGEvents(KeyCombination(K::a, {.command = true})).size(), 2u);
}

TEST_F(KeyCombinationAdaptorTest, PostedEventsReachTheWindowServerInOrder) {
    for (const auto& event : KeyCombinationAdaptor::toCGEvents(KeyCombination(K::a, {.command = true})))
        CGEventPost(CGEventTapLocation::hid, event);
    ASSERT_EQ(windowServer->posted.size(), 2u);
    EXPECT_EQ(windowServer->posted[0].type, CGEventType::keyDown);
    EXPECT_EQ(windowServer->posted[1].type, CGEventType::keyUp);
    for (const auto& event : windowServer->posted) {
        EXPECT_EQ(event.keyCode, 0);
        EXPECT_EQ(event.flags, kCommand);
    }
}

}  // namespace
}  // namespace swisky
