#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>

#include "DesktopTestSupport.h"
#include "ForeignWindow.h"
#include "Hands.h"
#include "X11Grabs.h"
#include "TheInputWiring.h"
#include "core/AppCore.h"
#include "core/ToggleWith.h"
#include "input/InputTextField.h"
#include "input/LocalMonitorController.h"
#include "input/TheInput.h"
#include "input/TheInputView.h"
#include "input/ToggleTheInput.h"
#include "platform/GlobalShortcutRegistry.h"
#include "platform/Panel.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

// The keyboard path as a person's hands drive it: the default shortcut (Ctrl+Shift+Space) held and
// let go at a person's pace, keys following one another within milliseconds, through the real
// shortcut grab and The Input's keyboard grab.
namespace swisky::desktop {
namespace {

using std::chrono::milliseconds;

// A person's shortcut: the modifiers go down a little apart, Space is held, the modifiers are let
// go after it.
struct Chord {
    milliseconds hold{120};
    milliseconds modifierGap{10};
};

Hands& pressShortcut(Hands& hands, Chord chord) {
    return hands.down("Control_L").wait(chord.modifierGap).down("Shift_L").wait(chord.modifierGap).down("space")
        .wait(chord.hold).up("space").wait(chord.modifierGap).up("Shift_L").up("Control_L");
}

class KeyboardPathDesktopTest : public ::testing::Test, protected TheInputWiring {
protected:
    void SetUp() override {
        if (!Platform::current().backends().panels) GTEST_SKIP() << "this platform has no panel backend";
        auto name = app().frameOf("Name");
        ASSERT_TRUE(name);
        ASSERT_TRUE(app().activate());
        // Keys that leak land in the sample's entry, where its log shows them.
        clickAt({name->midX(), name->midY()});
        ASSERT_TRUE(waitUntil([&] { return app().isActive(); }, kAnswerTime));
        wire();
        installLocalMonitor();
        UserDefaults::standard().remove(globalShortcutDefaultsKey("toggleWith"));
        registry().removeAllHandlers();
        registry().setEnabled(true);
        registry().onKeyDown(toggleWith(), toggleShortcutKeyDown(engine, theInput));
        ASSERT_EQ(registry().grabState("toggleWith"), GlobalShortcutGrab::grabbed);
        appeared = DistributedNotificationCenter::observe("SwiskyInputDidAppear", [this] { ++appearances; });
        runEventsFor(kQuietTime);  // the click's focus and selection lines are written
        logged = app().activations().size();
    }

    void TearDown() override {
        DistributedNotificationCenter::removeObserver(appeared);
        registry().removeAllHandlers();
        if (theInput) theInput->hide();
        unwire([] {
            runEventsFor(100ms);
            removeLocalMonitor();
            AppCore::shared().localMonitorController.reset();
        });
        EXPECT_EQ(modifierKeysDown(), std::vector<std::string>{}) << "a modifier was left down";
        releaseModifierKeys();
    }

    static GlobalShortcutRegistry& registry() { return GlobalShortcutRegistry::shared(); }
    SampleApp& app() { return SampleApp::shared(); }

    // What the sample's entry was given since the test began: its "text ..." log lines.
    std::vector<std::string> textTheSampleGot() const {
        auto lines = SampleApp::shared().activations();
        std::vector<std::string> texts;
        for (auto it = lines.begin() + static_cast<long>(std::min(logged, lines.size())); it != lines.end(); ++it)
            if (it->rfind("text ", 0) == 0) texts.push_back(*it);
        return texts;
    }

    // The sample's window shows itself active: the last "active" line of its log says so.
    bool sampleIsActive() const {
        auto lines = SampleApp::shared().activations();
        auto last = std::find_if(lines.rbegin(), lines.rend(), [](const auto& line) { return line.rfind("active ", 0) == 0; });
        return last != lines.rend() && *last == "active True";
    }

    bool opensWithin(int count, milliseconds limit = 2s) {
        return waitUntil([&] { return appearances >= count && theInput->isVisible(); }, limit);
    }
    bool closesWithin(milliseconds limit = 2s) {
        return waitUntil([&] { return !theInput->isVisible(); }, limit);
    }

    int appearances = 0;
    ObserverToken appeared = 0;
    std::size_t logged = 0;
};

// Twenty openings, each closed by the shortcut or by Escape in turn, at a person's varying pace:
// every opening answers.
TEST_F(KeyboardPathDesktopTest, EveryOpeningAnswersWhicheverWayTheOneBeforeWasClosed) {
    std::mt19937 random(19);
    auto between = [&](int low, int high) { return milliseconds(std::uniform_int_distribution(low, high)(random)); };
    Hands hands;
    int answered = 0;
    for (int opening = 1; opening <= 20; ++opening) {
        pressShortcut(hands, {between(80, 300), between(0, 20)}).perform();
        if (opensWithin(opening)) ++answered;
        else ADD_FAILURE() << "opening " << opening << " did not answer";
        EXPECT_TRUE(waitUntil([&] { return sampleIsActive(); }, 1s)) << "opening " << opening << " took its active state";
        bool byShortcut = opening % 2 == 1;
        if (byShortcut) pressShortcut(hands, {between(80, 300), between(0, 20)});
        else hands.down("Escape").wait(between(40, 120)).up("Escape");
        hands.wait(between(0, 500)).perform();
        EXPECT_TRUE(closesWithin()) << "closing " << opening << (byShortcut ? " by the shortcut" : " by Escape");
    }
    EXPECT_EQ(answered, 20);
    EXPECT_EQ(appearances, 20);
}

// The application under The Input stays the active one through every opening: neither the
// shortcut's grab nor The Input's may tell its toolkit, even for a moment, that it lost the focus
// (its title bar would flicker, its autocompletion lists and popups would close).
// Disabled: the shortcut's root grab makes GTK 3 drop its active state from the press until The
// Input's grab replaces it, and no X request avoids that (ADR 0003); run it to measure.
TEST_F(KeyboardPathDesktopTest, TheFrontWindowStaysActiveThroughEveryOpening) {
    std::mt19937 random(27);
    auto between = [&](int low, int high) { return milliseconds(std::uniform_int_distribution(low, high)(random)); };
    Hands hands;
    std::vector<int> dropped;
    for (int opening = 1; opening <= 12; ++opening) {
        auto before = app().activations().size();
        pressShortcut(hands, {between(80, 300), between(0, 20)}).perform();
        ASSERT_TRUE(opensWithin(opening)) << "opening " << opening;
        if (opening % 2 == 1) pressShortcut(hands, {between(80, 300), between(0, 20)});
        else hands.down("Escape").wait(between(40, 120)).up("Escape");
        hands.perform();
        ASSERT_TRUE(closesWithin()) << "closing " << opening;
        runEventsFor(100ms);
        auto lines = app().activations();
        if (std::find(lines.begin() + static_cast<long>(before), lines.end(), "active False") != lines.end())
            dropped.push_back(opening);
    }
    EXPECT_EQ(dropped, std::vector<int>{}) << "openings during which the sample's window went inactive";
    EXPECT_TRUE(sampleIsActive());
}

// The shortcut's grab goes where the focus goes: to another client's window, on after that window
// closed while it had the focus, and back to the application, which still stays active.
TEST_F(KeyboardPathDesktopTest, TheShortcutFollowsTheFocusFromWindowToWindow) {
    Hands hands;
    int opening = 0;
    auto opensAndCloses = [&](const char* where) {
        SCOPED_TRACE(where);
        runEventsFor(kQuietTime);  // the focus change is seen
        pressShortcut(hands, {}).perform();
        EXPECT_TRUE(opensWithin(++opening));
        hands.down("Escape").up("Escape").perform();
        EXPECT_TRUE(closesWithin());
        opening = appearances;
    };
    auto other = std::make_unique<ForeignWindow>(500, 300, 240, 120);
    ASSERT_TRUE(other->hasFocus());
    opensAndCloses("over another window");
    other.reset();
    opensAndCloses("after the focused window closed");
    ASSERT_TRUE(app().activate());
    ASSERT_TRUE(waitUntil([&] { return app().isActive(); }, kAnswerTime));
    const auto before = app().activations().size();
    opensAndCloses("back over the application");
    auto lines = app().activations();
    EXPECT_EQ(std::count(lines.begin() + static_cast<long>(before), lines.end(), "active False"), 0);
    runEventsFor(kQuietTime);
    EXPECT_EQ(textTheSampleGot(), std::vector<std::string>{}) << "keys leaked into the sample's entry";
}

// One of our own windows in front (the settings window, say): The Input takes the keys there as
// over any other window. The letters reach its field and not the window's, Escape and the shortcut
// close it, and the window is active again with its focus and text as they were.
TEST_F(KeyboardPathDesktopTest, OverOurOwnWindowTheInputTakesTheKeysAndEscapeClosesIt) {
    QWidget own;
    own.setWindowTitle("Swisky Own Window");
    auto* ownField = new QLineEdit(&own);
    ownField->setGeometry(10, 10, 300, 30);
    ownField->setText("kept");
    own.setGeometry(450, 250, 320, 80);
    own.show();
    own.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return own.isActiveWindow() && ownField->hasFocus(); }, kAnswerTime));
    ownField->setCursorPosition(2);
    struct Case {
        const char* closing;
        std::function<void(Hands&)> close;
    };
    const Case cases[] = {
        {"Escape", [](Hands& hands) { hands.down("Escape").wait(60ms).up("Escape"); }},
        {"the shortcut", [](Hands& hands) { pressShortcut(hands, {150ms, 10ms}); }},
        {"Escape at once", [](Hands& hands) { hands.down("Escape").up("Escape"); }},
    };
    Hands hands;
    int opening = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closing);
        runEventsFor(kQuietTime);  // the shortcut's grab has followed the focus to our window
        pressShortcut(hands, {120ms, 10ms}).type("toggle", 15ms).perform();
        ASSERT_TRUE(opensWithin(++opening));
        EXPECT_TRUE(waitUntil([&] { return theInput->value.get() == "toggle"; }, 2s))
            << "The Input holds \"" << theInput->value.get() << "\"";
        c.close(hands);
        hands.perform();
        EXPECT_TRUE(closesWithin()) << "The Input stayed open";
        if (theInput->isVisible()) theInput->hide();
        EXPECT_TRUE(waitUntil([&] { return own.isActiveWindow() && ownField->hasFocus(); }, 2s))
            << "our window did not get its focus back";
        EXPECT_EQ(ownField->text().toStdString(), "kept");
        EXPECT_EQ(ownField->cursorPosition(), 2);
    }
    own.hide();
    runEventsFor(kQuietTime);
    EXPECT_EQ(textTheSampleGot(), std::vector<std::string>{}) << "keys leaked into the sample's entry";
}

// Keys a person types right after the shortcut, or still holding it, go to The Input: none reaches
// the application, none is lost.
TEST_F(KeyboardPathDesktopTest, KeysTypedRightAfterTheShortcutGoToTheInput) {
    struct Case {
        const char* name;
        int tries;
        std::function<void(Hands&)> press;
    };
    const Case cases[] = {
        {"a word 0 ms after the release", 20,
         [](Hands& hands) { pressShortcut(hands, {100ms, 5ms}).type("toggle"); }},
        {"a word while Space is still held", 5,
         [](Hands& hands) {
             hands.down("Control_L").down("Shift_L").down("space").wait(30ms).up("Shift_L").up("Control_L")
                 .type("toggle").wait(20ms).up("space");
         }},
    };
    Hands hands;
    int opening = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int word = 0;
        for (int i = 0; i < c.tries; ++i) {
            c.press(hands);
            hands.perform();
            ASSERT_TRUE(opensWithin(++opening)) << "try " << i;
            if (waitUntil([&] { return theInput->value.get() == "toggle"; }, 2s)) ++word;
            else ADD_FAILURE() << "try " << i << ": The Input holds \"" << theInput->value.get() << "\"";
            hands.down("Escape").up("Escape").perform();
            ASSERT_TRUE(closesWithin());
        }
        EXPECT_EQ(word, c.tries);
    }
    runEventsFor(kQuietTime);
    EXPECT_EQ(textTheSampleGot(), std::vector<std::string>{}) << "keys leaked into the sample's entry";
}

// Escape pressed at once after the shortcut closes The Input; it does not reach the application.
TEST_F(KeyboardPathDesktopTest, AnEscapeRightAfterTheShortcutClosesTheInput) {
    Hands hands;
    for (int i = 1; i <= 10; ++i) {
        pressShortcut(hands, {90ms, 0ms}).down("Escape").up("Escape").perform();
        ASSERT_TRUE(waitUntil([&] { return appearances >= i; }, 2s)) << "try " << i << " did not open";
        EXPECT_TRUE(closesWithin()) << "try " << i << ": The Input stayed open";
    }
}

// With "Don't flush The Input" on, the text kept from the last opening is selected at the next, so
// that a word typed at once after the shortcut replaces it, and Return
// clicks what the new word finds.
TEST_F(KeyboardPathDesktopTest, AWordTypedAtOnceReplacesTheKeptText) {
    theInput->dontFlushTheInput = true;
    struct Flush {
        TheInput& input;
        ~Flush() { input.dontFlushTheInput = false; }
    } flushAgain{*theInput};
    Hands hands;
    pressShortcut(hands, {120ms, 10ms}).wait(50ms).type("save", 30ms).perform();
    ASSERT_TRUE(opensWithin(1));
    ASSERT_TRUE(waitUntil([&] { return theInput->value.get() == "save"; }, 2s)) << theInput->value.get();
    hands.down("Escape").up("Escape").perform();
    ASSERT_TRUE(closesWithin());
    // The opening's work may hold the main thread a while (a loaded machine, a slow application):
    // the keys typed meanwhile wait in the server and come in all at once when it is done.
    struct Case {
        const char* name;
        milliseconds mainThreadHeld;
    };
    const Case cases[] = {{"a quiet main thread", 0ms}, {"the opening holding the main thread 150 ms", 150ms}};
    constexpr int kTries = 4;
    std::string kept = "save";
    int replaced = 0;
    for (const auto& c : cases) {
        for (int i = 0; i < kTries; ++i) {
            const std::string word = kept == "save" ? "open" : "save";
            SCOPED_TRACE(std::string(c.name) + ", try " + std::to_string(i));
            int opening = appearances + 1;
            auto since = app().activations().size();
            registry().removeAllHandlers();
            registry().onKeyDown(toggleWith(), [open = toggleShortcutKeyDown(engine, theInput), held = c.mainThreadHeld] {
                open();
                std::this_thread::sleep_for(held);
            });
            pressShortcut(hands, {90ms, 0ms}).type(word).perform();
            ASSERT_TRUE(opensWithin(opening));
            if (waitUntil([&] { return theInput->value.get() == word; }, 2s)) ++replaced;
            else ADD_FAILURE() << "The Input holds \"" << theInput->value.get() << "\" instead of \"" << word << "\"";
            ASSERT_TRUE(waitUntil([&] { return !theInput->showPreloading.get() && engine->primaryTarget(); }, 5s));
            hands.down("Return").wait(40ms).up("Return").perform();
            const std::string button = word == "save" ? "Save" : "Open";
            EXPECT_TRUE(app().waitForNewActivation("button " + button, since)) << "Return did not click " << button;
            ASSERT_TRUE(closesWithin());
            kept = theInput->value.get();
        }
    }
    EXPECT_EQ(replaced, kTries * int(std::size(cases)));
}

// The search field's own context menu takes the keyboard while it is open; once it closes, however
// it closes, The Input holds the keyboard again: letters go to it, none to the application, and
// Escape closes it.
TEST_F(KeyboardPathDesktopTest, TheInputHoldsTheKeyboardAgainAfterItsContextMenu) {
    QGuiApplication::clipboard()->setText("pasted");
    auto menuItem = [](const QString& text) -> std::optional<QPoint> {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return std::nullopt;
        for (QAction* action : menu->actions())
            if (action->text().remove('&').startsWith(text)) return menu->mapToGlobal(menu->actionGeometry(action).center());
        return std::nullopt;
    };
    struct Case {
        const char* name;
        std::function<void(Hands&)> close;
    };
    const Case cases[] = {
        {"Escape", [](Hands& hands) { hands.down("Escape").wait(60ms).up("Escape").perform(); }},
        {"Select All clicked",
         [&](Hands&) {
             auto item = menuItem("Select All");
             ASSERT_TRUE(item) << "no Select All in the menu";
             ASSERT_TRUE(runTool("xdotool", {"mousemove", std::to_string(item->x()), std::to_string(item->y()),
                                             "mousedown", "1", "sleep", "0.08", "mouseup", "1"}));
         }},
        {"p for Paste", [](Hands& hands) { hands.down("p").wait(50ms).up("p").perform(); }},
    };
    Hands hands;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int opening = appearances + 1;
        pressShortcut(hands, {120ms, 10ms}).wait(20ms).type("sa", 40ms).perform();
        ASSERT_TRUE(opensWithin(opening));
        ASSERT_TRUE(waitUntil([&] { return theInput->value.get() == "sa"; }, 2s)) << theInput->value.get();

        auto& field = theInput->view().textField().lineEdit();
        QPoint spot = field.mapToGlobal(field.rect().center());
        ASSERT_TRUE(runTool("xdotool", {"mousemove", std::to_string(spot.x()), std::to_string(spot.y()), "mousedown",
                                        "3", "sleep", "0.1", "mouseup", "3"}));
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 2s)) << "no context menu";
        runEventsFor(100ms);
        c.close(hands);
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }, 2s)) << "the menu stayed";
        ASSERT_TRUE(theInput->isVisible());
        EXPECT_TRUE(waitUntil([] { return !anotherClientCanGrabTheKeyboard(); }, 1s)) << "nobody holds the keyboard";

        const std::string before = theInput->value.get();
        hands.type("ve", 30ms).perform();
        EXPECT_TRUE(waitUntil([&] { return theInput->value.get().ends_with("ve") && theInput->value.get() != before; }, 2s))
            << "The Input holds \"" << theInput->value.get() << "\"";
        hands.down("Escape").wait(50ms).up("Escape").perform();
        EXPECT_TRUE(closesWithin()) << "Escape did not close The Input";
        if (theInput->isVisible()) theInput->hide();
        runEventsFor(kQuietTime);
        EXPECT_EQ(textTheSampleGot(), std::vector<std::string>{}) << "keys went to the application";
        logged = app().activations().size();
        ASSERT_TRUE(app().activate());
    }
}

// The double-click row, Ctrl+Alt+Super+Return, let go of as hands do: the modifiers come up a few
// milliseconds after Return, while the double click is still being written. None may stay down, and
// the shortcut opens The Input again afterwards.
TEST_F(KeyboardPathDesktopTest, TheDoubleClickRowLeavesNoModifierDown) {
    auto notes = app().frameOf("Notes");
    ASSERT_TRUE(notes);
    ASSERT_TRUE(runTool("xdotool", {"mousemove", std::to_string(int(notes->midX())), std::to_string(int(notes->midY()))}));
    Hands hands;
    struct Pace {
        milliseconds returnHeld, letGo;
    };
    // Let go while the double click is still being written (its second click follows 40 ms after
    // the first), around the moment the second click is written, and after it.
    const Pace paces[] = {{10ms, 0ms},  {15ms, 10ms}, {25ms, 20ms}, {30ms, 15ms},
                          {30ms, 20ms}, {30ms, 25ms}, {35ms, 20ms}, {80ms, 5ms}};
    for (auto [returnHeld, letGo] : paces) {
        SCOPED_TRACE(std::to_string(returnHeld.count()) + " ms on Return, let go " + std::to_string(letGo.count()) +
                     " ms after");
        int opening = appearances + 1;
        pressShortcut(hands, {100ms, 10ms}).perform();
        ASSERT_TRUE(opensWithin(opening));
        hands.down("Control_L").down("Alt_L").down("Super_L").wait(30ms).down("Return").wait(returnHeld).up("Return")
            .wait(letGo).up("Super_L").up("Alt_L").up("Control_L").perform();
        ASSERT_TRUE(closesWithin());
        runEventsFor(200ms);  // the double click's second write is out
        EXPECT_EQ(modifierKeysDown(), std::vector<std::string>{});
        releaseModifierKeys();
    }
    int opening = appearances + 1;
    pressShortcut(hands, {100ms, 10ms}).perform();
    EXPECT_TRUE(opensWithin(opening)) << "the shortcut no longer opens The Input";
}

}  // namespace
}  // namespace swisky::desktop
