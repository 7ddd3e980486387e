#include <gtest/gtest.h>

#include <algorithm>

#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>

#include "storedsettings/Settings.h"
#include "input/InputTextField.h"
#include "input/TheInputView.h"
#include "platform/Panel.h"
#include "platform/WindowList.h"
#include "platform/sim/SimPanel.h"
#include "support/ElementRecords.h"
#include "TheInputFixture.h"

namespace swisky {
namespace {

using testing::makeElement;

class TheInputShowingTest : public testing::TheInputTest {
protected:
    // The Command-A events posted so far.
    std::size_t selectAllsPosted() const {
        std::size_t count = 0;
        for (const auto& event : sim->postedEvents())
            if (event.type == CGEventType::keyDown && event.keyCode == 0 /* A */ &&
                event.flags == kCGEventFlagMaskCommand)
                ++count;
        return count;
    }
    QLineEdit& lineEdit() { return theInput->view().textField().lineEdit(); }
};

TEST_F(TheInputShowingTest, EveryOpeningAndEveryClosingOfAShownInputIsAnnouncedOnce) {
    theInput->show("", true);
    EXPECT_TRUE(theInput->isVisible());
    EXPECT_TRUE(theInput->panel().isKeyWindow());
    EXPECT_EQ(theInput->panel().level(), Panel::kScreenSaverLevel);
    theInput->hide();
    theInput->hide();  // already hidden: nothing
    theInput->show("", false);
    theInput->hide();
    EXPECT_EQ(sim->postedNotifications(),
              (std::vector<std::string>{"SwiskyInputDidAppear", "SwiskyInputDidDisappear", "SwiskyInputDidAppear",
                                        "SwiskyInputDidDisappear"}));
}

TEST_F(TheInputShowingTest, ShowWithRepositionKeepsTheTextAndWithoutItSetsIt) {
    theInput->value = "kept";
    theInput->panel().setFrame({{20, 30}, theInput->panel().frame().size}, false);
    theInput->inputPosition = InputPosition::fixed;
    theInput->show("ignored", true);
    EXPECT_EQ(theInput->value.get(), "kept");

    theInput->hide();
    theInput->inputPosition = InputPosition::aboveMouse;
    sim->setMouseLocation({700, 300});
    theInput->show("typed", false);
    EXPECT_EQ(theInput->value.get(), "typed");
    EXPECT_EQ(lineEdit().text(), "typed");
    EXPECT_EQ(theInput->panel().frame().origin, (CGPoint{20, 30})) << "without reposition the panel is not moved";
}

TEST_F(TheInputShowingTest, HideEndsTheOpeningAndFlushesTheTextUnlessKept) {
    sim->addProcess(100, "com.example.App", "App").addWindow().setFrame(CGRectMake(100, 100, 600, 400));
    sim->setFocusedApplication(100);
    sim->setFrontmost(100);
    engine->prepareCanvas();
    engine->setAllElements(AccessibilityElementSet{makeElement({.title = "Save", .position = {120, 120}, .size = {40, 20}})});
    theInput->show("", true);
    theInput->value = "save";
    ASSERT_EQ(engine->targets().size(), 1u);
    auto task = finishedTask();
    preloadingTask() = task;

    theInput->hide();
    EXPECT_TRUE(task->isCancelled());
    EXPECT_FALSE(engine->axFrontmostApplicationPID());
    EXPECT_TRUE(engine->allElements().empty());
    EXPECT_TRUE(engine->targets().empty());
    EXPECT_FALSE(engine->canvas().panel().isVisible());
    EXPECT_EQ(theInput->value.get(), "");
    EXPECT_EQ(lineEdit().text(), "");

    theInput->dontFlushTheInput = true;
    theInput->show("", true);
    theInput->value = "kept";
    theInput->hide();
    EXPECT_EQ(theInput->value.get(), "kept");
}

// The Targets come once the gathering is in, after The Input showed, and their canvas is brought to
// the front then: The Input stays in front of it, and of the haze, wherever it stands.
TEST_F(TheInputShowingTest, TheInputStaysInFrontOfTheTargetsAndTheHaze) {
    sim->addProcess(100, "com.example.App", "App").addWindow().setFrame(CGRectMake(100, 100, 600, 400));
    sim->setFocusedApplication(100);
    sim->setFrontmost(100);
    Settings::hazeOverWindowStyle().set(HazeOverWindowStyle::fadeOutWholeScreen);
    engine->prepareCanvas();
    theInput->show("", true);
    engine->setAllElements(AccessibilityElementSet{makeElement({.title = "File", .position = {100, 100}, .size = {40, 20}})});
    theInput->value = "file";
    ASSERT_EQ(engine->targets().size(), 1u);

    std::vector<std::int64_t> ours;
    const std::vector<std::int64_t> panels{theInput->panel().windowNumber(), engine->canvas().panel().windowNumber(),
                                           engine->hazeOverWindow().panel().windowNumber()};
    const ValueList list = sim->windowList().value();
    for (const Value& entry : list) {
        auto number = *entry.valueForKey(kCGWindowNumber).asInteger();
        if (std::find(panels.begin(), panels.end(), number) != panels.end()) ours.push_back(number);
    }
    ASSERT_FALSE(ours.empty());
    EXPECT_EQ(ours.front(), theInput->panel().windowNumber()) << "front to back: The Input first";
}

// The kept text is selected by the time show returns, so that the first key typed after the shortcut
// replaces it; no select-all is posted, which would reach the field after keys typed quickly.
TEST_F(TheInputShowingTest, KeptTextIsSelectedAsTheInputShows) {
    theInput->value = "kept";
    theInput->show("", true);
    EXPECT_FALSE(lineEdit().hasSelectedText()) << "flushing on: nothing to select";
    theInput->hide();

    theInput->dontFlushTheInput = true;
    theInput->value = "save";
    theInput->show("", true);
    EXPECT_EQ(lineEdit().selectedText(), "save");
    lineEdit().deselect();
    theInput->hide();
    theInput->show("hello, world!", false);
    EXPECT_EQ(lineEdit().selectedText(), "hello, world!") << "the text shown without placing is selected too";
    EXPECT_EQ(selectAllsPosted(), 0u);
}

TEST_F(TheInputShowingTest, LosingKeyStatusOrCancellingHidesIt) {
    theInput->show("", true);
    sim->resignKeyPanel();  // another window took the keyboard
    EXPECT_FALSE(theInput->isVisible());

    theInput->show("", true);
    theInput->cancelOperation();
    EXPECT_FALSE(theInput->isVisible());
    EXPECT_EQ(posted(SwiskyInputDidDisappear), 2u) << "resigning while hiding must not hide twice";
}

TEST_F(TheInputShowingTest, WithoutAnEngineHideStillOrdersOutFlushesAndAnnounces) {
    AppCore::shared().swiskyEngine.reset();
    theInput->show("", true);
    theInput->value = "text";  // the live search has nothing to act on
    theInput->hide();
    EXPECT_FALSE(theInput->isVisible());
    EXPECT_EQ(theInput->value.get(), "");
    EXPECT_EQ(posted(SwiskyInputDidDisappear), 1u);
}

// --- the view ----------------------------------------------------------------------------------

TEST_F(TheInputShowingTest, WidthIsTheTextWithThreeCapitalXAndNeverUnder32) {
    QFontMetricsF metrics(lineEdit().font());
    EXPECT_DOUBLE_EQ(theInput->panel().frame().width(), std::max(32.0, metrics.horizontalAdvance("XXX")));
    theInput->value = "Hello there";
    EXPECT_DOUBLE_EQ(theInput->panel().frame().width(), metrics.horizontalAdvance("XHello thereXX"));

    double at16 = theInput->panel().frame().width();
    Settings::inputTextSize().set(48);
    EXPECT_GT(theInput->panel().frame().width(), at16);
    EXPECT_EQ(lineEdit().font().pixelSize(), 48);
    EXPECT_GT(theInput->panel().frame().height(), 48);
}

// A hand-edited look must not hide The Input: it reads what the Looks pane's sliders show.
TEST_F(TheInputShowingTest, StoredLookValuesOutsideTheSlidersRangesReadAtTheirNearestEnds) {
    struct Case {
        Value stored;
        int pixelSize;
    };
    for (const auto& c : {Case{1e5, 48}, Case{-7.0, 12}, Case{"huge", 16}}) {
        UserDefaults::standard().set("inputTextSize", c.stored);
        EXPECT_EQ(lineEdit().font().pixelSize(), c.pixelSize);
        EXPECT_LT(theInput->panel().frame().height(), 100);
    }
    UserDefaults::standard().set("inputBackgroundOpacity", 1e300);
    UserDefaults::standard().set("inputBorderThickness", 1e5);
    UserDefaults::standard().set("inputCornerRadius", 1e5);
    theInput->panel().setFrame({{0, 0}, {200, 40}}, false);
    QImage image = renderPanel(theInput->panel());
    EXPECT_NEAR(image.pixelColor(100, 20).alphaF(), 1, 0.02) << "opaque, and not all border";
    EXPECT_EQ(QColor(image.pixelColor(100, 20).rgb()), theInput->view().backgroundColor().toRgb());
}

TEST_F(TheInputShowingTest, AVeryLongTextIsCappedAtTheScreensWidthAndKeptWhole) {
    std::string longText(10000, 'w');
    theInput->show("", true);
    lineEdit().setFocus();
    theInput->value = longText;
    EXPECT_EQ(theInput->panel().frame().width(), 1440);
    EXPECT_EQ(lineEdit().text().size(), 10000);
    EXPECT_EQ(theInput->value.get(), longText);
}

// A long text grows The Input to its screen's right edge, then leftwards: it never reaches past the
// screen it is on, so the end of the text, where the caret is, stays in sight.
TEST_F(TheInputShowingTest, AGrowingTextKeepsTheInputOnItsScreen) {
    constexpr CGRect kScreenB{{1440, 0}, {1920, 1080}};
    sim->addScreen(kScreenB);
    struct Case {
        const char* name;
        double x;
        std::size_t length;
        CGRect screen;
        bool moved;
    };
    const Case cases[] = {
        {"a short text stays where it opened", 300, 10, kScreenA, false},
        {"a short text near the right edge", 1400, 10, kScreenA, true},
        {"a pasted text from the middle", 700, 30000, kScreenA, true},
        {"a pasted text on the second screen", 2000, 30000, kScreenB, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        theInput->value = "";
        theInput->panel().setFrame({{c.x, 400}, theInput->panel().frame().size}, false);
        theInput->value = std::string(c.length, 'w');
        const CGRect frame = theInput->panel().frame();
        EXPECT_GE(frame.minX(), c.screen.minX());
        EXPECT_LE(frame.maxX(), c.screen.maxX());
        EXPECT_EQ(frame.minX() != c.x, c.moved) << frame.minX();
        EXPECT_EQ(frame.minY(), 400);
        EXPECT_EQ(lineEdit().text().size(), static_cast<qsizetype>(c.length));
    }
}

TEST_F(TheInputShowingTest, TrailingMarginAndSpinnerPlaceFollowTheTextSize) {
    auto& field = theInput->view().textField();
    struct Case {
        double size;
        int margin;
        bool spinnerAtTop;
    };
    for (auto c : {Case{28, 6, false}, Case{32, -6, true}}) {
        SCOPED_TRACE(c.size);
        Settings::inputTextSize().set(c.size);
        EXPECT_EQ(field.trailingMargin(), c.margin);
        QRect spinner = field.spinner().geometry();
        if (c.spinnerAtTop) EXPECT_EQ(spinner.top(), InputTextField::kMargin);
        else EXPECT_NEAR(spinner.center().y(), field.rect().center().y(), 1);
        EXPECT_EQ(field.width() - spinner.right() - 1, InputTextField::kMargin);
    }
}

TEST_F(TheInputShowingTest, SpinnerShowsWhilePreloading) {
    auto& spinner = theInput->view().textField().spinner();
    EXPECT_TRUE(spinner.isHidden());
    theInput->showPreloading = true;
    EXPECT_FALSE(spinner.isHidden());
    theInput->showPreloading = false;
    EXPECT_TRUE(spinner.isHidden());
}

TEST_F(TheInputShowingTest, LightAndDarkBoxesAtTheBackgroundOpacity) {
    theInput->panel().setFrame({{0, 0}, {200, 40}}, false);
    Settings::inputBackgroundOpacity().set(0.5);
    auto& view = theInput->view();
    struct Case {
        const char* name;
        QColor window;
        QColor fill;
        QColor text;
    };
    for (const auto& c : {Case{"light", Qt::white, Qt::white, Qt::black}, Case{"dark", Qt::black, Qt::black, Qt::white}}) {
        SCOPED_TRACE(c.name);
        QPalette palette = view.palette();
        palette.setColor(QPalette::Window, c.window);
        view.setPalette(palette);
        EXPECT_EQ(view.foregroundColor(), c.text);
        EXPECT_EQ(view.textField().lineEdit().palette().color(QPalette::Text), c.text);
        QImage image = renderPanel(theInput->panel());
        QColor middle = image.pixelColor(100, TheInputView::kMargin + 4);
        EXPECT_NEAR(middle.alphaF(), 0.5, 0.02);
        EXPECT_EQ(QColor(middle.rgb()).name(), c.fill.name());
        QColor border = image.pixelColor(100, TheInputView::kMargin);
        EXPECT_EQ(QColor(border.rgb()).name(), c.text.name());
        EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0) << "the panel itself is clear";
    }
}

// Without a compositor each pixel of the box shows at full strength through the window's shape: a
// half-transparent box came out as dark dots with holes.
TEST_F(TheInputShowingTest, WithoutACompositorTheBoxIsSolid) {
    sim->setCompositorRunning(false);
    theInput->panel().setFrame({{0, 0}, {200, 40}}, false);
    Settings::inputBackgroundOpacity().set(0.9);
    QPalette palette = theInput->view().palette();
    palette.setColor(QPalette::Window, Qt::white);
    theInput->view().setPalette(palette);
    QImage image = renderPanel(theInput->panel());
    const int top = TheInputView::kMargin + 2, bottom = 40 - TheInputView::kMargin - 3;
    for (int y = top; y <= bottom; ++y)
        for (int x = 20; x < 180; ++x)
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0) << "the margin stays out of the shape";
}

}  // namespace
}  // namespace swisky
