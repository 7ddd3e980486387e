#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QLineEdit>
#include <QMenu>
#include <QString>

#include "DesktopTestSupport.h"
#include "Hands.h"
#include "TheInputWiring.h"
#include "core/AppCore.h"
#include "input/InputTextField.h"
#include "input/LocalMonitorController.h"
#include "input/TheInput.h"
#include "input/TheInputView.h"
#include "input/ToggleTheInput.h"
#include "platform/KeyboardLayout.h"
#include "platform/Panel.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/atspi/AtspiStallTracker.h"

namespace swisky::desktop {
namespace {

void press(LayoutKey key, CGEventFlags flags = 0) {
    auto code = keyCodeForLayoutKey(key);
    ASSERT_TRUE(code);
    pressKey(*code, flags);
}

// Real key presses through XTest, one per lower-case letter or space.
void type(const std::string& text) {
    for (char c : text) {
        if (c == ' ') press(LayoutKey::space);
        else press(static_cast<LayoutKey>(static_cast<int>(LayoutKey::a) + (c - 'a')));
    }
}

// The core as the application's start leaves it: engines, The Input and the key monitor; the sample in front.
class TheInputDesktopTest : public ::testing::Test, protected TheInputWiring {
protected:
    void SetUp() override {
        if (!Platform::current().backends().panels) GTEST_SKIP() << "this platform has no panel backend";
        ASSERT_TRUE(SampleApp::shared().activate());
        wire();
        installLocalMonitor();
    }

    void TearDown() override {
        if (theInput) theInput->hide();
        unwire([] {
            runEventsFor(100ms);  // the task's last step reaches the main thread
            removeLocalMonitor();
            AppCore::shared().localMonitorController.reset();
        });
        EXPECT_EQ(modifierKeysDown(), std::vector<std::string>{}) << "a modifier was left down";
    }

    SampleApp& app() { return SampleApp::shared(); }

    // Opens The Input over the sample and waits until it has the keyboard and the elements are in.
    // A popup menu of ours (as the tray's) opened and closed with Escape.
    void showAndEscapeOneOfOurMenus() {
        QMenu menu;
        menu.addAction("Quit");
        menu.popup(QPoint(1200, 100));
        ASSERT_TRUE(waitUntil([&] { return menu.isVisible(); }, 5s));
        press(LayoutKey::escape);
        ASSERT_TRUE(waitUntil([&] { return !menu.isVisible(); }, 5s));
    }
    void open() {
        ASSERT_TRUE(toggleTheInput(*engine, *theInput));
        ASSERT_TRUE(theInput->isVisible());
        ASSERT_TRUE(waitUntil([&] { return !theInput->showPreloading.get(); }, 10s)) << "the gathering came back";
        ASSERT_FALSE(engine->allElements().empty());
    }

    std::string primaryTitle() const {
        return engine->primaryTarget() ? engine->primaryTarget()->element.title().value_or("?") : "";
    }

};

TEST_F(TheInputDesktopTest, TypingShowsTargetsDownMovesThePrimaryAndReturnClicksIt) {
    auto window = app().frameOf("window");
    ASSERT_TRUE(window);
    open();
    // Above the sample's window: its bottom edge on the window's top edge (the window manager's frame included).
    CGRect panel = theInput->panel().frame();
    double firstScreenHeight = NSScreen::screens().front().frame.height();
    EXPECT_NEAR(firstScreenHeight - panel.minY(), window->minY(), 40);

    type("button");
    ASSERT_TRUE(waitUntil([&] { return theInput->value.get() == "button"; }, 5s)) << theInput->value.get();
    ASSERT_GE(engine->targets().size(), 2u);
    EXPECT_EQ(primaryTitle(), "Save");
    EXPECT_EQ(theInput->view().textField().lineEdit().text(), "button");
    runEventsFor(kDrawTime);
    QImage shot(QString::fromStdString(saveScreenshot("the-input-over-sample")));
    ASSERT_FALSE(shot.isNull());

    press(LayoutKey::downArrow);
    ASSERT_TRUE(waitUntil([&] { return primaryTitle() == "Open"; }, 5s)) << primaryTitle();
    EXPECT_EQ(theInput->value.get(), "button") << "the arrow did not reach the field";

    auto since = app().activations().size();
    press(LayoutKey::returnKey);
    EXPECT_TRUE(app().waitForNewActivation("button Open", since)) << ::testing::PrintToString(app().activations());
    EXPECT_FALSE(theInput->isVisible());
    EXPECT_TRUE(engine->targets().empty());
}

// The focused input is read off the main thread; a live application answers in time for the opening.
TEST_F(TheInputDesktopTest, AboveTheInputItOpensOverTheFocusedEntry) {
    auto entry = app().frameOf("Name");
    ASSERT_TRUE(entry);
    clickAt({entry->midX(), entry->midY()});
    ASSERT_TRUE(app().waitForActivation("focus Name"));
    const auto position = theInput->inputPosition.get();
    theInput->inputPosition.set(InputPosition::aboveInput);
    open();
    CGRect panel = theInput->panel().frame();
    double firstScreenHeight = NSScreen::screens().front().frame.height();
    EXPECT_NEAR(panel.minX(), entry->minX(), 2);
    EXPECT_NEAR(firstScreenHeight - panel.minY(), entry->minY(), 2);
    theInput->inputPosition.set(position);
}

TEST_F(TheInputDesktopTest, TheSampleStaysTheActiveApplicationWhileTheInputHasTheKeyboard) {
    auto since = app().activations().size();
    open();
    type("sa");
    ASSERT_TRUE(waitUntil([&] { return theInput->value.get() == "sa"; }, 5s));
    EXPECT_TRUE(app().isActive()) << "_NET_ACTIVE_WINDOW stayed on the sample";
    auto frontmost = NSWorkspace::frontmostApplication();
    ASSERT_TRUE(frontmost);
    EXPECT_EQ(frontmost->processIdentifier, app().pid());
    EXPECT_EQ(AXEngine2{}.focusedApplicationPID(), app().pid());
    runEventsFor(kQuietTime);
    auto lines = app().activations();
    EXPECT_EQ(std::count(lines.begin() + static_cast<long>(since), lines.end(), "active False"), 0)
        << "the sample's window kept its active state: " << ::testing::PrintToString(lines);
}

// One of our own popup menus (the tray's) opened and left before the opening: Qt must not move the X
// focus to The Input then, or the sample stops being active and the gathering reads nothing.
TEST_F(TheInputDesktopTest, AfterOneOfOurPopupMenusTheOpeningStillReadsTheSample) {
    ASSERT_NO_FATAL_FAILURE(showAndEscapeOneOfOurMenus());
    open();
    EXPECT_TRUE(findTitled(engine->allElements(), AccessibilityElementRole::button, "Save"));
    EXPECT_TRUE(app().isActive());
}

// What the process writes to its standard error while this lives (kept out of the test's own log).
class StandardErrorCapture {
public:
    StandardErrorCapture() : file_(std::tmpfile()), saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        if (file_) dup2(fileno(file_), STDERR_FILENO);
    }
    ~StandardErrorCapture() {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        if (file_) std::fclose(file_);
    }
    std::string text() const {
        std::fflush(stderr);
        if (!file_) return {};
        std::string all;
        char buffer[4096];
        std::rewind(file_);
        while (size_t n = std::fread(buffer, 1, sizeof buffer, file_)) all.append(buffer, n);
        return all;
    }

private:
    std::FILE* file_;
    int saved_;
};

// After one of our popup menus Qt still takes the application for active; The Input refuses the
// focus, and each opening must not make Qt ask for it anyway.
TEST_F(TheInputDesktopTest, OpeningsAfterOneOfOurPopupMenusAskNoActivation) {
    StandardErrorCapture standardError;
    ASSERT_NO_FATAL_FAILURE(showAndEscapeOneOfOurMenus());
    for (int opening = 0; opening < 2; ++opening) {
        open();
        type("sa");
        ASSERT_TRUE(waitUntil([&] { return theInput->value.get() == "sa"; }, 5s));
        press(LayoutKey::escape);
        ASSERT_TRUE(waitUntil([&] { return !theInput->isVisible(); }, 5s));
    }
    const std::string written = standardError.text();
    EXPECT_EQ(written.find("requestActivate"), std::string::npos) << written;
}

TEST_F(TheInputDesktopTest, EscapeClosesIt) {
    open();
    type("x");
    ASSERT_TRUE(waitUntil([&] { return theInput->value.get() == "x"; }, 5s));
    press(LayoutKey::escape);
    EXPECT_TRUE(waitUntil([&] { return !theInput->isVisible(); }, 5s));
    EXPECT_EQ(theInput->value.get(), "");
}

// 30,000 characters pasted grew The Input to the screen's width from where it stood: its right part,
// with the caret and the letters typed next, was off the screen.
TEST_F(TheInputDesktopTest, ALongPastedTextKeepsTheInputAndTheCaretOnTheScreen) {
    const QString pasted(30000, 'w');
    QGuiApplication::clipboard()->setText(pasted);
    open();
    Hands hands;
    hands.down("Control_L").wait(40ms).down("v").wait(70ms).up("v").wait(15ms).up("Control_L").perform();
    ASSERT_TRUE(waitUntil([&] { return theInput->value.get().size() == 30000; }, 5s)) << theInput->value.get().size();
    hands.wait(200ms).type("end", 60ms).perform();
    ASSERT_TRUE(waitUntil([&] { return theInput->value.get().size() == 30003; }, 5s)) << theInput->value.get().size();
    EXPECT_EQ(theInput->value.get().substr(30000), "end");
    runEventsFor(kDrawTime);
    saveScreenshot("the-input-long-text");

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    auto& field = theInput->view().textField().lineEdit();
    const QRect shown = QRect(field.window()->pos(), field.window()->size());
    EXPECT_TRUE(screen.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    const QPoint caret = field.mapToGlobal(field.inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
    EXPECT_TRUE(screen.contains(caret)) << "the caret is at " << caret.x() << "," << caret.y();
    EXPECT_EQ(field.cursorPosition(), 30003);
}

TEST_F(TheInputDesktopTest, AClickIntoAnotherWindowClosesIt) {
    auto notes = app().frameOf("Notes");
    ASSERT_TRUE(notes);
    for (CGPoint point : {CGPoint{notes->midX(), notes->midY()}, CGPoint{1500, 900} /* the bare desktop */}) {
        open();
        clickAt(point);
        EXPECT_TRUE(waitUntil([&] { return !theInput->isVisible(); }, 5s)) << point.x;
        ASSERT_TRUE(app().activate());
    }
}

TEST_F(TheInputDesktopTest, HoldingDownArrowMovesOncePerRepeat) {
    open();
    type("button");
    ASSERT_TRUE(waitUntil([&] { return engine->targets().size() >= 3; }, 5s));
    // Counted through the primary's position among the Targets: with cycling on it keeps going round.
    int moves = 0;
    std::string last = primaryTitle();
    auto code = keyCodeForLayoutKey(LayoutKey::downArrow);
    CGEventPost(CGEventTapLocation::hid, CGEventCreateKeyboardEvent(nullptr, *code, true));
    waitUntil([&] {
        if (primaryTitle() != last) {
            ++moves;
            last = primaryTitle();
        }
        return moves >= 2;
    }, 1200ms);
    CGEventPost(CGEventTapLocation::hid, CGEventCreateKeyboardEvent(nullptr, *code, false));
    EXPECT_GE(moves, 2) << "the key repeated";
    EXPECT_TRUE(theInput->isVisible());
}

TEST_F(TheInputDesktopTest, KeptTextIsSelectedAtTheOpening) {
    theInput->dontFlushTheInput = true;
    open();
    type("save");
    ASSERT_TRUE(waitUntil([&] { return theInput->value.get() == "save"; }, 5s));
    press(LayoutKey::escape);
    ASSERT_TRUE(waitUntil([&] { return !theInput->isVisible(); }, 5s));
    ASSERT_TRUE(app().activate());
    open();
    auto& field = theInput->view().textField().lineEdit();
    EXPECT_TRUE(waitUntil([&] { return field.selectedText() == "save"; }, 5s)) << field.selectedText().toStdString();
    type("open");
    EXPECT_TRUE(waitUntil([&] { return theInput->value.get() == "open"; }, 5s)) << "typing replaced the kept text";
    theInput->dontFlushTheInput = false;
}

// A front application that stopped answering: The Input opens, takes typing and closes at once
// while the gathering waits out its deadline.
TEST_F(TheInputDesktopTest, AStoppedApplicationLeavesTheInputResponsive) {
    struct Continue {
        pid_t pid;
        ~Continue() { ::kill(pid, SIGCONT); }
    } resume{app().pid()};
    ASSERT_EQ(::kill(app().pid(), SIGSTOP), 0);
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(toggleTheInput(*engine, *theInput));
    double openSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(openSeconds, 1.0) << "opening waited on the stopped application";
    type("abc");
    EXPECT_TRUE(waitUntil([&] { return theInput->value.get() == "abc"; }, 3s)) << theInput->value.get();
    press(LayoutKey::escape);
    EXPECT_TRUE(waitUntil([&] { return !theInput->isVisible(); }, 3s));
    EXPECT_TRUE(waitUntil([&] { return !theInput->showPreloading.get(); }, 10s));
    EXPECT_TRUE(engine->allElements().empty()) << "the cancelled gathering stored nothing";
    // A call that timed out meanwhile makes its calls fail at once for a while: the next test's
    // gathering must find it answering again.
    ::kill(app().pid(), SIGCONT);
    runEventsFor(AtspiStallTracker::kPenalty);
}

// The main thread never waits on a stopped application: each user action is measured by the longest
// time the event loop went without a turn (the bound guards against holds of the calls' timeouts,
// a quarter of a second each, and is no speed goal).
TEST_F(TheInputDesktopTest, AStoppedApplicationNeverHoldsTheMainThread) {
    constexpr auto kLongestHold = 350ms;
    open();
    type("medium");
    ASSERT_TRUE(waitUntil([&] { return primaryTitle() == "Medium"; }, 5s)) << primaryTitle();
    struct Continue {
        pid_t pid;
        ~Continue() { ::kill(pid, SIGCONT); }
    } resume{app().pid()};
    ASSERT_EQ(::kill(app().pid(), SIGSTOP), 0);

    MainLoopWatch watch;
    auto expectNoHold = [&](const char* action, const std::function<void()>& act,
                            std::chrono::milliseconds settle = 600ms) {
        watch.restart();
        act();
        runEventsFor(settle);
        auto held = watch.longestGap();
        EXPECT_LT(held, kLongestHold) << action << " held the main thread " << held.count() << " ms";
    };
    expectNoHold("typing", [] { type("e"); press(LayoutKey::deleteKey); });
    expectNoHold("moving the primary Target", [] {
        press(LayoutKey::downArrow);
        press(LayoutKey::upArrow);
    });
    // A radio button is pressed through the application, which does not answer.
    expectNoHold("Return on a radio button", [] { press(LayoutKey::returnKey); }, 2s);
    EXPECT_TRUE(waitUntil([&] { return !theInput->isVisible(); }, 3s));
    // Opened again once calls to the application no longer fail at once, above its window and above
    // its focused input.
    const auto position = theInput->inputPosition.get();
    for (auto above : {InputPosition::aboveWindow, InputPosition::aboveInput}) {
        theInput->inputPosition.set(above);
        runEventsFor(AtspiStallTracker::kPenalty + kDrawTime);
        expectNoHold("opening", [&] { ASSERT_TRUE(toggleTheInput(*engine, *theInput)); });
        EXPECT_TRUE(theInput->isVisible());
        expectNoHold("closing", [] { press(LayoutKey::escape); });
    }
    theInput->inputPosition.set(position);
}

// An application never seen in front since Swisky started has no front window read in the
// background (here: a fresh accessibility backend, with the sample stopped). An opening asks it
// nothing on the main thread and waits for it a moment at most (the bound guards against holds of
// the calls' timeouts, a quarter of a second each, and is no speed goal).
TEST_F(TheInputDesktopTest, AStoppedApplicationNeverSeenInFrontNeverHoldsTheMainThread) {
    constexpr auto kLongestHold = 200ms;
    struct Continue {
        pid_t pid;
        ~Continue() { ::kill(pid, SIGCONT); }
    } resume{app().pid()};
    struct FreshAccessibility {
        Platform::Backends original = Platform::current().backends();
        FreshAccessibility() {
            auto backends = original;
            backends.accessibility = std::make_shared<AtspiAccessibility>();
            Platform::install(backends);
        }
        ~FreshAccessibility() { Platform::install(original); }
    };
    const auto position = theInput->inputPosition.get();
    ASSERT_EQ(::kill(app().pid(), SIGSTOP), 0);
    {
        FreshAccessibility fresh;
        MainLoopWatch watch;
        for (auto above : {InputPosition::aboveWindow, InputPosition::aboveInput}) {
            theInput->inputPosition.set(above);
            watch.restart();
            ASSERT_TRUE(toggleTheInput(*engine, *theInput));
            runEventsFor(kQuietTime);
            EXPECT_TRUE(theInput->isVisible());
            EXPECT_EQ(engine->axFrontmostApplicationPID(), app().pid());
            auto held = watch.longestGap();
            EXPECT_LT(held, kLongestHold) << rawValue(above) << " held the main thread " << held.count() << " ms";
            ASSERT_TRUE(toggleTheInput(*engine, *theInput));
            if (auto task = preloadingTask()) task->wait();
        }
    }
    theInput->inputPosition.set(position);
}

}  // namespace
}  // namespace swisky::desktop

