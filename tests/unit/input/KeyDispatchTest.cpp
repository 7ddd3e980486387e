#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

#include "core/OpenSettingsWindow.h"
#include "input/KeyCombinationAdaptor.h"
#include "input/LocalMonitorController.h"
#include "platform/ApplicationActions.h"
#include "support/ElementRecords.h"
#include "TheInputFixture.h"

namespace swisky {
namespace {

using testing::makeElement;

// Stands in for the engine and records what the key dispatch asked of it.
class RecordingEngine final : public SwiskyEngineProtocol {
public:
    std::vector<std::string> calls;
    std::optional<Target> primary;

    const TargetSet& targets() const override { return targets_; }
    const std::optional<Target>& primaryTarget() const override { return primary; }
    const AccessibilityElementSet& allElements() const override { return elements_; }
    void setAllElements(AccessibilityElementSet elements) override { elements_ = std::move(elements); }
    std::optional<pid_t> axFrontmostApplicationPID() const override { return std::nullopt; }
    const SearchEngine& searchEngine() const override { return searchEngine_; }
    DisplayEngineProtocol& displayEngine() override { return displayEngine_; }
    void prepareCanvas(std::function<void()>) override { calls.push_back("prepareCanvas"); }
    void showTargets(const AccessibilityElementSet&) override {}
    void removeTargets() override {}
    void reset() override {}
    void selectNextTarget() override { calls.push_back("next"); }
    void selectPreviousTarget() override { calls.push_back("previous"); }
    void selectFirstTarget() override { calls.push_back("first"); }
    void selectLastTarget() override { calls.push_back("last"); }
    void selectMiddleTarget() override { calls.push_back("middle"); }
    void jumpForwardHalfway() override { calls.push_back("forwardHalfway"); }
    void jumpBackwardHalfway() override { calls.push_back("backwardHalfway"); }
    void clickPrimaryTarget(MouseButton b) override { calls.push_back(std::string("click ") + name(b)); }
    void clickUnderMouse(MouseButton b) override { calls.push_back(std::string("clickUnderMouse ") + name(b)); }
    void doubleClickPrimaryTarget(MouseButton b) override { calls.push_back(std::string("doubleClick ") + name(b)); }
    void hoverPrimaryTarget() override { calls.push_back("hover"); }
    void copyTargetsDescriptions() override { calls.push_back("copyDescriptions"); }
    std::optional<AccessibilityElement> elementUnderMouse() const override { return std::nullopt; }

private:
    static const char* name(MouseButton b) { return b == MouseButton::left ? "left" : "right"; }
    TargetSet targets_;
    AccessibilityElementSet elements_;
    SearchEngine searchEngine_;
    DisplayEngine displayEngine_;
};

class KeyDispatchTest : public testing::TheInputTest {
protected:
    void SetUp() override {
        TheInputTest::SetUp();
        theInput->show("", false);
    }

    static KeyCombination key(LayoutKey key, KeyModifiers modifiers = {}) { return KeyCombination(key, modifiers); }

    RecordingEngine recorder;
};

constexpr KeyModifiers kNone{};
constexpr KeyModifiers kControl{.control = true};
constexpr KeyModifiers kOption{.option = true};
constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kCommand{.command = true};

TEST_F(KeyDispatchTest, EveryRowOfTheKeyTable) {
    using L = LayoutKey;
    struct Case {
        const char* name;
        KeyCombination key;
        std::string text;
        std::vector<std::string> calls;
        bool handled;
        bool staysOpen;
    };
    const Case cases[] = {
        {"Down", key(L::downArrow), "a", {"next"}, true, true},
        {"Tab", key(L::tab), "a", {"next"}, true, true},
        {"Control-N", key(L::n, kControl), "a", {"next"}, true, true},
        {"Up", key(L::upArrow), "a", {"previous"}, true, true},
        {"Shift-Tab", key(L::tab, kShift), "a", {"previous"}, true, true},
        {"Control-P", key(L::p, kControl), "a", {"previous"}, true, true},
        {"Command-Down", key(L::downArrow, kCommand), "a", {"last"}, true, true},
        {"End", key(L::end), "a", {"last"}, true, true},
        {"Command-Up", key(L::upArrow, kCommand), "a", {"first"}, true, true},
        {"Home", key(L::home), "a", {"first"}, true, true},
        {"Control-Down", key(L::downArrow, kControl), "a", {"forwardHalfway"}, true, true},
        {"Page Down", key(L::pageDown), "a", {"forwardHalfway"}, true, true},
        {"Control-Up", key(L::upArrow, kControl), "a", {"backwardHalfway"}, true, true},
        {"Page Up", key(L::pageUp), "a", {"backwardHalfway"}, true, true},
        {"Return", key(L::returnKey), "a", {"click left"}, true, false},
        {"Option-Return", key(L::returnKey, kOption), "a", {"click left"}, true, false},
        {"Shift-Return", key(L::returnKey, kShift), "a", {"click left"}, true, false},
        {"Command-Return", key(L::returnKey, kCommand), "a", {"click left"}, true, false},
        {"Return, empty text", key(L::returnKey), "", {"clickUnderMouse left"}, true, false},
        {"Return, blank text is not empty", key(L::returnKey), " ", {"click left"}, true, false},
        {"Control-Return", key(L::returnKey, kControl), "a", {"click right"}, true, false},
        {"Control-Return, empty text", key(L::returnKey, kControl), "", {"clickUnderMouse right"}, true, false},
        {"Shift-Command-Return", key(L::returnKey, {.shift = true, .command = true}), "a", {"hover"}, true, false},
        {"Shift-Command-Return, empty text", key(L::returnKey, {.shift = true, .command = true}), "", {}, true, false},
        {"keypad Enter", key(L::keypadEnter), "a", {"doubleClick left"}, true, false},
        {"Control-Option-Command-Return", key(L::returnKey, {.control = true, .option = true, .command = true}), "a",
         {"doubleClick left"}, true, false},
        {"Command-comma", key(L::comma, kCommand), "a", {}, true, false},
        {"Command-Q is swallowed", key(L::q, kCommand), "a", {}, true, true},
        {"Control-Option-Command-keypad Enter", key(L::keypadEnter, {.control = true, .option = true, .command = true}),
         "a", {"copyDescriptions"}, true, true},
        {"Command-C, copying off", key(L::c, kCommand), "a", {}, false, true},
        {"Shift-Command-C, copying off", key(L::c, {.shift = true, .command = true}), "a", {}, false, true},
        {"Shift-Option-Return matches no row", key(L::returnKey, {.option = true, .shift = true}), "a", {}, false, true},
        {"Escape goes on to the field", key(L::escape), "a", {}, false, true},
        {"a letter is typing", key(L::a), "a", {}, false, true},
        {"fn-Control-N carries fn", key(L::n, {.fn = true, .control = true}), "a", {}, false, true},
        {"Shift-Down is not Down", key(L::downArrow, kShift), "a", {}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.calls.clear();
        theInput->show(c.text, false);
        auto task = finishedTask();
        preloadingTask() = task;
        EXPECT_EQ(handleKeyCombination(c.key, recorder, *theInput), c.handled);
        EXPECT_EQ(recorder.calls, c.calls);
        EXPECT_EQ(theInput->isVisible(), c.staysOpen);
        EXPECT_EQ(task->isCancelled(), !c.staysOpen) << "closing keys cancel the gathering";
    }
}

TEST_F(KeyDispatchTest, CopyKeysActOnlyWhenAllowedAndNeedTextAndAPrimaryTarget) {
    Settings::allowCopyingOfTextAndMetadata().set(true);
    recorder.primary = Target{makeElement({.title = "Primary", .value = "its text"}), nullptr};
    theInput->show("p", false);
    EXPECT_TRUE(handleKeyCombination(key(LayoutKey::c, kCommand), recorder, *theInput));
    EXPECT_EQ(NSPasteboard::string(), "Primary");
    EXPECT_FALSE(theInput->isVisible());

    NSPasteboard::clearContents();
    theInput->show("", false);
    EXPECT_TRUE(handleKeyCombination(key(LayoutKey::c, {.option = true, .command = true}), recorder, *theInput));
    EXPECT_EQ(NSPasteboard::string(), std::nullopt) << "empty text: nothing copied";
    EXPECT_FALSE(theInput->isVisible()) << "but The Input closes";

    theInput->show("p", false);
    EXPECT_TRUE(handleKeyCombination(key(LayoutKey::c, {.control = true, .command = true}), recorder, *theInput));
    EXPECT_NE(NSPasteboard::string(), std::nullopt) << "the metadata";
}

TEST_F(KeyDispatchTest, CommandCommaOpensTheSettingsWindowAndClosesTheInput) {
    int opened = 0;
    auto responder = NSApplication::addActionResponder(showSettingsWindowAction(), [&] { ++opened; });
    theInput->show("a", false);
    EXPECT_TRUE(handleKeyCombination(key(LayoutKey::comma, kCommand), recorder, *theInput));
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(theInput->isVisible());
    theInput->show("a", false);
    EXPECT_FALSE(handleKeyCombination(key(LayoutKey::comma), recorder, *theInput)) << "a comma is typing";
    EXPECT_EQ(opened, 1);
    NSApplication::removeActionResponder(responder);
}

TEST_F(KeyDispatchTest, DoubleClickAtThePointerWithAnEmptyTextFlipsWithTheFirstScreen) {
    sim->addScreen(CGRectMake(1440, 0, 1920, 1200));
    sim->setMouseLocation({2000, 1100});  // on the second, taller screen
    theInput->show("", false);
    EXPECT_TRUE(handleKeyCombination(key(LayoutKey::keypadEnter), recorder, *theInput));
    auto events = sim->postedEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().location, (CGPoint{2000, 900 - 1100.0}));
    EXPECT_FALSE(theInput->isVisible());
}

TEST_F(KeyDispatchTest, TheMonitorActsOnlyWhileTheInputIsShownAndOnKeysItKnows) {
    auto down = KeyCombinationAdaptor::toCGEvent(key(LayoutKey::q, kCommand), true);
    EXPECT_EQ(keyDownMonitorHandler(down), nullptr) << "Command-Q swallowed while shown";
    EXPECT_TRUE(theInput->isVisible());
    auto letter = KeyCombinationAdaptor::toCGEvent(key(LayoutKey::x), true);
    EXPECT_EQ(keyDownMonitorHandler(letter), letter);
    EXPECT_EQ(keyDownMonitorHandler(nullptr), nullptr);

    theInput->hide();
    EXPECT_EQ(keyDownMonitorHandler(down), down) << "let through while hidden";
    theInput->show("", false);
    AppCore::shared().swiskyEngine.reset();
    EXPECT_EQ(keyDownMonitorHandler(down), down) << "let through before the core has an engine";
}

TEST_F(KeyDispatchTest, HeldDownArrowMovesOncePerRepeat) {
    for (int repeat = 0; repeat < 5; ++repeat) handleKeyCombination(key(LayoutKey::downArrow), recorder, *theInput);
    EXPECT_EQ(recorder.calls.size(), 5u);
}

// The installed monitor sees a key press at our window before any widget and can swallow it.
TEST_F(KeyDispatchTest, InstalledMonitorSwallowsHandledKeysBeforeTheField) {
    installLocalMonitor();
    ASSERT_TRUE(localMonitor());
    EXPECT_TRUE(AppCore::shared().localMonitorController);
    QWidget window;
    window.show();
    ASSERT_TRUE(window.windowHandle());
    constexpr quint32 kXKeyCodeQ = 24, kXControlMask = 1 << 2, kXKeyCodeX = 53;

    // Swallowed keys never reach the window's widgets; count what the window sees after the filter.
    struct Counter : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress) ++presses;
            return false;
        }
    } counter;
    window.windowHandle()->installEventFilter(&counter);
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, kXKeyCodeQ, 0, kXControlMask);
    QCoreApplication::sendEvent(window.windowHandle(), &again);
    QKeyEvent letterAgain(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, kXKeyCodeX, 0, 0, "x");
    QCoreApplication::sendEvent(window.windowHandle(), &letterAgain);
    EXPECT_EQ(counter.presses, 1) << "only the letter went on";
    EXPECT_TRUE(theInput->isVisible());

    removeLocalMonitor();
    EXPECT_FALSE(localMonitor());
    QKeyEvent afterRemoval(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, kXKeyCodeQ, 0, kXControlMask);
    QCoreApplication::sendEvent(window.windowHandle(), &afterRemoval);
    EXPECT_EQ(counter.presses, 2);
    AppCore::shared().localMonitorController.reset();
}

}  // namespace
}  // namespace swisky
