#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

#include <unistd.h>

#include "DesktopTestSupport.h"
#include "engine/PointerActions.h"
#include "platform/Events.h"
#include "platform/WindowList.h"
#include "platform/Workspace.h"
#include "platform/linux/x11/LinuxModifiers.h"
#include "platform/linux/x11/X11Connection.h"

namespace swisky::desktop {
namespace {

class WindowServerDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app().activate()) << "the sample application is not the active one";
    }
    SampleApp& app() { return SampleApp::shared(); }

    CGPoint centreOf(const std::string& label) {
        auto frame = app().frameOf(label);
        EXPECT_TRUE(frame) << "no frame for " << label;
        return frame ? CGPoint{frame->midX(), frame->midY()} : CGPoint{};
    }

    // The window manager holds a click on its way to the window while keys pass at once: keys are
    // typed only once the entry has the focus (a click on Save first takes it from the entry).
    void focusNameEntry() {
        auto since = app().activations().size();
        clickAt(centreOf("Save"));
        ASSERT_TRUE(app().waitForNewActivation("button Save", since));
        since = app().activations().size();
        clickAt(centreOf("Name"));
        ASSERT_TRUE(app().waitForNewActivation("focus Name", since));
    }
};

TEST_F(WindowServerDesktopTest, ListsTheActiveWindowFrontmostWithItsOwnerAndFrame) {
    // A window of ours, behind the sample's once that is activated again.
    QWidget own;
    own.setWindowTitle("Swisky Behind");
    own.resize(300, 200);
    own.show();
    own.activateWindow();
    ASSERT_TRUE(waitUntil([] { return NSWorkspace::frontmostApplication() &&
                                      NSWorkspace::frontmostApplication()->processIdentifier == getpid(); }, 5s));
    ASSERT_TRUE(app().activate());

    auto list = CGWindowListCopyWindowInfo(kCGWindowListOptionOnScreenOnly | kCGWindowListExcludeDesktopElements, 0);
    ASSERT_TRUE(list);
    ASSERT_FALSE(list->empty());
    const Value& front = list->front();
    EXPECT_EQ(front.valueForKey(kCGWindowOwnerPID).asInteger(), app().pid());
    EXPECT_EQ(front.valueForKey(kCGWindowOwnerName).text(), "python3");
    EXPECT_EQ(front.valueForKey(kCGWindowLayer).asInteger(), 0);
    EXPECT_TRUE(front.valueForKey(kCGWindowNumber).isInteger());

    // The bounds hold the client area plus the window manager's frame around it.
    auto bounds = rectFromWindowBounds(front.valueForKey(kCGWindowBounds));
    auto client = app().frameOf("window");
    ASSERT_TRUE(bounds && client);
    EXPECT_EQ(CGRectIntersection(*bounds, *client), *client);
    EXPECT_GT(bounds->size.height, client->size.height) << "the title bar is part of the frame";
    EXPECT_EQ(bounds->origin, (CGPoint{100, 100}));

    auto sample = filteredArrayUsingPredicate(
        *list, "kCGWindowOwnerPID = " + std::to_string(app().pid()) + " && kCGWindowLayer != 25");
    EXPECT_EQ(sample.size(), 1u);
    auto ours = std::find_if(list->begin(), list->end(), [](const Value& window) {
        return window.valueForKey(kCGWindowOwnerPID).asInteger() == getpid();
    });
    EXPECT_NE(ours, list->end());
    EXPECT_NE(ours, list->begin()) << "the list runs front to back";
    saveScreenshot("sample-app");
}

struct ClickCase {
    std::string label;
    std::string activation;
};

class ClickLandsTest : public WindowServerDesktopTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickLandsTest, SynthesisedClickAtTheControlsCentreActivatesIt) {
    auto since = app().activations().size();
    clickAt(centreOf(GetParam().label));
    EXPECT_TRUE(app().waitForNewActivation(GetParam().activation, since))
        << "log has " << ::testing::PrintToString(app().activations());
}

INSTANTIATE_TEST_SUITE_P(Controls, ClickLandsTest,
                         ::testing::Values(ClickCase{"Save", "button Save"}, ClickCase{"Open", "button Open"},
                                           ClickCase{"Remember Me", "toggled Remember Me"},
                                           ClickCase{"Large", "radio Large"},
                                           ClickCase{"Swisky Website", "link Swisky Website"}),
                         [](const auto& info) {
                             std::string name = info.param.label;
                             std::erase(name, ' ');
                             return name;
                         });

// Both clicks back to back, as the engine posts them. Under openbox's click-to-focus grab the
// second press used to be lost in a quarter of the double clicks (one click landed); ten in a row
// make such a loss show.
TEST_F(WindowServerDesktopTest, DoubleClickPostsTwoClicks) {
    auto opens = [&] {
        auto lines = app().activations();
        return std::count(lines.begin(), lines.end(), "button Open");
    };
    auto before = opens();
    CGPoint point = centreOf("Open");
    for (int doubleClick = 1; doubleClick <= 10; ++doubleClick) {
        postDoubleClick(MouseButton::left, point);
        ASSERT_TRUE(waitUntil([&] { return opens() == before + 2 * doubleClick; }, 5s))
            << "double click " << doubleClick << " gave " << opens() - before - 2 * (doubleClick - 1)
            << " clicks";
    }
}

// The toolkit takes the two clicks for a double click: the word under them is selected. A click
// just before (clearing the selection) must not swallow the double click's first press either.
TEST_F(WindowServerDesktopTest, DoubleClickSelectsTheWordInAnEntry) {
    constexpr CGKeyCode kA = 0x00, kReturn = 0x24;
    constexpr CGKeyCode kSwiskyWins[] = {0x01, 0x0D, 0x22, 0x01, 0x28, 0x10, 0x31, 0x0D, 0x22, 0x2D, 0x01};
    ASSERT_NO_FATAL_FAILURE(focusNameEntry());
    pressKey(kA, kCGEventFlagMaskCommand);
    for (auto key : kSwiskyWins) pressKey(key);
    auto since = app().activations().size();
    pressKey(kReturn);
    ASSERT_TRUE(app().waitForNewActivation("entry swisky wins", since));

    auto entry = app().frameOf("Name");
    ASSERT_TRUE(entry);
    for (int attempt = 1; attempt <= 5; ++attempt) {
        clickAt({entry->maxX() - 10, entry->midY()});  // the caret to the end: nothing selected
        since = app().activations().size();
        postDoubleClick(MouseButton::left, {entry->minX() + 20, entry->midY()});
        ASSERT_TRUE(app().waitForNewActivation("selected swisky", since))
            << "double click " << attempt << "; log " << ::testing::PrintToString(app().activations());
    }
}

// A click posted without flags while the user holds Alt: without Alt it reaches the button (with
// it the window manager takes the press to move the window), and Alt is held again afterwards.
TEST_F(WindowServerDesktopTest, ClickCarriesItsFlagsNotTheModifiersTheUserHolds) {
    auto x11 = X11Connection::open();
    ASSERT_TRUE(x11);
    x11->fakeKey(kXKeyCodeAltL, true);
    x11->flush();
    auto altHeld = [&] {
        auto held = x11->heldModifierKeys();
        return std::any_of(held.begin(), held.end(), [](const auto& key) { return key.keyCode == kXKeyCodeAltL; });
    };
    ASSERT_TRUE(waitUntil(altHeld, 2s));

    auto since = app().activations().size();
    clickAt(centreOf("Open"));
    bool clicked = app().waitForNewActivation("button Open", since);
    bool stillHeld = altHeld();
    x11->fakeKey(kXKeyCodeAltL, false);
    x11->flush();
    EXPECT_TRUE(clicked) << "log has " << ::testing::PrintToString(app().activations());
    EXPECT_TRUE(stillHeld) << "the held Alt was not pressed again after the click";
}

TEST_F(WindowServerDesktopTest, KeyEventsWithModifierFlagsTypeIntoTheFocusedEntry) {
    constexpr CGKeyCode kA = 0x00, kH = 0x04, kI = 0x22, kReturn = 0x24;
    ASSERT_NO_FATAL_FAILURE(focusNameEntry());

    pressKey(kA, kCGEventFlagMaskCommand);  // Ctrl+A selects all, so the typing replaces the text
    pressKey(kH, kCGEventFlagMaskShift);
    pressKey(kI);
    auto since = app().activations().size();
    pressKey(kReturn);
    EXPECT_TRUE(app().waitForNewActivation("entry Hi", since)) << ::testing::PrintToString(app().activations());
}

TEST_F(WindowServerDesktopTest, PointerLocationIsFlippedToBottomLeft) {
    CGEventPost(CGEventTapLocation::hid,
                CGEventCreateMouseEvent(nullptr, CGEventType::mouseMoved, {30, 40}, CGMouseButton::left));
    EXPECT_TRUE(waitUntil([] { return NSEventMouseLocation() == CGPoint{30, 1000 - 40}; }, 3s))
        << NSEventMouseLocation().x << "," << NSEventMouseLocation().y;
}

TEST_F(WindowServerDesktopTest, EventTapSeesPointerMovesAndScrollsOnTheMainThread) {
    std::vector<CGEvent> seen;
    bool onMainThread = true;
    auto tap = CGEventTapCreate(CGEventMaskBit(CGEventType::mouseMoved) | CGEventMaskBit(CGEventType::scrollWheel),
                                [&](CGEventType, const CGEventRef& event) {
                                    onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
                                    seen.push_back(*event);
                                    return event;
                                });
    ASSERT_TRUE(tap);
    EXPECT_TRUE(CGEventTapIsEnabled(tap));

    CGPoint notes = centreOf("Notes");
    CGEventPost(CGEventTapLocation::hid,
                CGEventCreateMouseEvent(nullptr, CGEventType::mouseMoved, notes, CGMouseButton::left));
    ASSERT_TRUE(runTool("xdotool", {"click", "5"}));  // one wheel step down
    auto saw = [&](CGEventType type) {
        return std::any_of(seen.begin(), seen.end(), [&](const CGEvent& e) { return e.type == type; });
    };
    EXPECT_TRUE(waitUntil([&] { return saw(CGEventType::mouseMoved) && saw(CGEventType::scrollWheel); }, 3s));
    EXPECT_TRUE(onMainThread);
    auto scroll = std::find_if(seen.begin(), seen.end(), [](auto& e) { return e.type == CGEventType::scrollWheel; });
    if (scroll != seen.end()) {
        EXPECT_EQ(scroll->deltaY, -1);
        EXPECT_NEAR(scroll->location.x, notes.x, 1);
        EXPECT_NEAR(scroll->location.y, notes.y, 1);
    }

    CGEventTapEnable(tap, false);
    QCoreApplication::processEvents();
    seen.clear();
    CGEventPost(CGEventTapLocation::hid,
                CGEventCreateMouseEvent(nullptr, CGEventType::mouseMoved, {notes.x + 5, notes.y}, CGMouseButton::left));
    runEventsFor(kQuietTime);
    EXPECT_TRUE(seen.empty()) << "a disabled tap delivers nothing";
}

}  // namespace
}  // namespace swisky::desktop
