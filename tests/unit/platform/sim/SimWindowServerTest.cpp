#include <gtest/gtest.h>

#include "platform/Events.h"
#include "platform/WindowList.h"
#include "support/SimTest.h"

namespace swisky {
namespace {

using SimWindowServerTest = SimTest;

TEST_F(SimWindowServerTest, WindowListEntriesCarryTheKeysTheFiltersRead) {
    sim->addProcess(10, "com.example.a", "Alpha");
    sim->addWindowInfo({.number = 5, .ownerPID = 10, .bounds = CGRectMake(0, 25, 800, 600)});
    sim->addWindowInfo({.number = 6, .ownerPID = 10, .bounds = CGRectMake(1200, 0, 24, 24), .layer = 25});
    sim->addWindowInfo({.number = 7, .ownerPID = 11, .bounds = CGRectMake(-30, 0, 24, 24), .layer = 25, .ownerName = "Dock"});

    auto list = CGWindowListCopyWindowInfo(kCGWindowListOptionOnScreenOnly | kCGWindowListExcludeDesktopElements, 0);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    const auto& first = list->front();
    EXPECT_EQ(first.valueForKey(kCGWindowNumber).asInteger(), 5);
    EXPECT_EQ(first.valueForKey(kCGWindowOwnerName).text(), "Alpha");
    EXPECT_EQ(rectFromWindowBounds(first.valueForKey(kCGWindowBounds)), CGRectMake(0, 25, 800, 600));

    auto status = filteredArrayUsingPredicate(*list, "kCGWindowLayer == 25 && kCGWindowBounds.X >= 0");
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].valueForKey(kCGWindowNumber).asInteger(), 6);
    EXPECT_EQ(filteredArrayUsingPredicate(*list, "kCGWindowOwnerName = \"Dock\"").size(), 1u);
    EXPECT_EQ(filteredArrayUsingPredicate(*list, "kCGWindowOwnerPID = 10 && kCGWindowLayer != 25").size(), 1u);

    sim->setWindowListUnreadable();
    EXPECT_FALSE(CGWindowListCopyWindowInfo(17, 0));
}

TEST_F(SimWindowServerTest, PostedEventsAreLoggedAndMouseEventsMoveThePointer) {
    sim->addScreen(CGRectMake(0, 0, 1440, 900));
    sim->addScreen(CGRectMake(1440, 0, 1920, 1080));
    sim->setMouseLocation({3, 4});

    auto down = CGEventCreateMouseEvent(nullptr, CGEventType::leftMouseDown, {200, 100}, CGMouseButton::left);
    CGEventSetIntegerValueField(down, CGEventField::mouseEventClickState, 1);
    CGEventPost(CGEventTapLocation::hid, down);
    EXPECT_EQ(NSEventMouseLocation(), (CGPoint{200, 800}));

    CGEventPost(CGEventTapLocation::hid, CGEventCreateKeyboardEvent(nullptr, 0, true));
    CGEventPost(CGEventTapLocation::hid, nullptr);
    EXPECT_EQ(NSEventMouseLocation(), (CGPoint{200, 800})) << "a key event leaves the pointer";

    auto events = sim->postedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], *down);
    EXPECT_EQ(events[1].type, CGEventType::keyDown);
    sim->clearPostedEvents();
    EXPECT_TRUE(sim->postedEvents().empty());
}

TEST_F(SimWindowServerTest, TapsSeeTheirMaskedEventsAndMaySwallowThem) {
    std::vector<CGEventType> seen;
    auto tap = CGEventTapCreate(CGEventMaskBit(CGEventType::mouseMoved) | CGEventMaskBit(CGEventType::scrollWheel),
                                [&](CGEventType type, const CGEventRef& event) -> CGEventRef {
                                    seen.push_back(type);
                                    return type == CGEventType::scrollWheel ? nullptr : event;
                                });
    ASSERT_TRUE(tap);
    EXPECT_TRUE(CGEventTapIsEnabled(tap));

    auto scroll = std::make_shared<CGEvent>(CGEvent{.type = CGEventType::scrollWheel});
    auto moved = CGEventCreateMouseEvent(nullptr, CGEventType::mouseMoved, {1, 1}, CGMouseButton::left);
    auto key = CGEventCreateKeyboardEvent(nullptr, 3, true);
    EXPECT_EQ(sim->deliverToTaps(scroll), nullptr);
    EXPECT_EQ(sim->deliverToTaps(moved), moved);
    EXPECT_EQ(sim->deliverToTaps(key), key);
    EXPECT_EQ(seen, (std::vector{CGEventType::scrollWheel, CGEventType::mouseMoved}));

    sim->timeOutTaps();
    EXPECT_FALSE(CGEventTapIsEnabled(tap));
    EXPECT_EQ(seen.back(), CGEventType::tapDisabledByTimeout);
    EXPECT_EQ(sim->deliverToTaps(scroll), scroll) << "a disabled tap sees nothing";
    CGEventTapEnable(tap, true);
    EXPECT_EQ(sim->deliverToTaps(scroll), nullptr);

    tap.reset();
    EXPECT_EQ(sim->liveTapCount(), 0u);
    sim->setEventTapCreationFails(true);
    EXPECT_FALSE(CGEventTapCreate(CGEventMaskBit(CGEventType::mouseMoved), [](CGEventType, const CGEventRef& e) { return e; }));
}

}  // namespace
}  // namespace swisky
