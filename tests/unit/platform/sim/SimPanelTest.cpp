#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/ManualRunLoop.h"
#include "platform/Panel.h"
#include "platform/WindowList.h"
#include "platform/sim/SimPanel.h"
#include "support/SimTest.h"

namespace swisky {
namespace {

// Two windows of another application (layer 0) under the menu bar (layer 25), front to back.
class SimPanelTest : public SimTest {
protected:
    static constexpr CGWindowID kMenuBar = 1, kFront = 10, kBack = 11;

    void SetUp() override {
        SimTest::SetUp();
        loop = std::make_shared<ManualRunLoop>();
        RunLoop::install(loop);
        sim->addScreen(CGRectMake(0, 0, 1000, 800));
        sim->addWindowInfo({kMenuBar, 50, CGRectMake(0, 0, 1000, 24), 25, "Bar"});
        sim->addWindowInfo({kFront, 50, CGRectMake(100, 100, 300, 200), 0, "App"});
        sim->addWindowInfo({kBack, 50, CGRectMake(200, 200, 300, 200), 0, "App"});
    }
    void TearDown() override { RunLoop::install(nullptr); }

    // Window numbers of the window list, front to back.
    std::vector<std::int64_t> order() {
        std::vector<std::int64_t> numbers;
        const ValueList list = sim->windowList().value();
        for (const Value& entry : list) numbers.push_back(*entry.valueForKey(kCGWindowNumber).asInteger());
        return numbers;
    }

    Value entryOf(const Panel& panel) {
        const ValueList list = sim->windowList().value();
        for (const Value& entry : list)
            if (entry.valueForKey(kCGWindowNumber).asInteger() == panel.windowNumber()) return entry;
        return {};
    }

    std::shared_ptr<ManualRunLoop> loop;
};

TEST_F(SimPanelTest, OrderedPanelsTakeTheirPlaceInTheWindowList) {
    struct Case {
        const char* name;
        int level;
        std::function<void(Panel&)> order;
        std::vector<std::int64_t> expected;  // 0 stands for the panel
    };
    const std::vector<Case> cases{
        {"above everything", 1000, [](Panel& p) { p.orderFrontRegardless(); }, {0, kMenuBar, kFront, kBack}},
        {"front of the normal level", 0, [](Panel& p) { p.orderFront(); }, {kMenuBar, 0, kFront, kBack}},
        {"below a window", 0, [](Panel& p) { p.orderBelow(kFront); }, {kMenuBar, kFront, 0, kBack}},
        {"below the backmost window", 0, [](Panel& p) { p.orderBelow(kBack); }, {kMenuBar, kFront, kBack, 0}},
        {"below an unknown window: back of its level", 1000, [](Panel& p) { p.orderBelow(0); },
         {0, kMenuBar, kFront, kBack}},
        {"ordered twice stays once", 0, [](Panel& p) { p.orderFront(); p.orderBelow(kFront); },
         {kMenuBar, kFront, 0, kBack}},
        {"ordered out leaves the list", 0, [](Panel& p) { p.orderFront(); p.orderOut(); }, {kMenuBar, kFront, kBack}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = Panel::create();
        panel->setLevel(c.level);
        c.order(*panel);
        std::vector<std::int64_t> expected;
        for (auto n : c.expected) expected.push_back(n == 0 ? panel->windowNumber() : n);
        EXPECT_EQ(order(), expected);
        EXPECT_EQ(panel->isVisible(), expected.size() == 4);
    }
    EXPECT_EQ(order(), (std::vector<std::int64_t>{kMenuBar, kFront, kBack})) << "a destroyed panel leaves the list";
}

// The Input (the key panel) and the Targets' canvas share the top level: a canvas brought to the front
// after The Input showed (the Targets placed once gathered) must not cover what the user types into.
TEST_F(SimPanelTest, APanelOrderedFrontStaysBehindAShownKeyPanelOfItsLevelOrAbove) {
    struct Case {
        const char* name;
        int keyLevel;
        int otherLevel;
        bool keyShown;
        bool keyInFront;
    };
    const Case cases[] = {
        {"same level", 1000, 1000, true, true},
        {"key panel above", 1000, 0, true, true},
        {"other panel above the key panel's level", 0, 1000, true, false},
        {"key panel ordered out", 1000, 1000, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto key = Panel::create();
        key->setCanBecomeKey(true);
        key->setLevel(c.keyLevel);
        key->makeKey();
        auto other = Panel::create();
        other->setLevel(c.otherLevel);
        if (!c.keyShown) key->orderOut();
        other->orderFrontRegardless();
        auto list = order();
        auto keyAt = std::find(list.begin(), list.end(), key->windowNumber());
        auto otherAt = std::find(list.begin(), list.end(), other->windowNumber());
        ASSERT_NE(otherAt, list.end());
        EXPECT_EQ(keyAt != list.end() && keyAt < otherAt, c.keyInFront);
    }
}

TEST_F(SimPanelTest, EntryCarriesLevelAlphaOwnerAndTopLeftBounds) {
    sim->setOwnProcessIdentifier(4242);
    auto panel = Panel::create();
    panel->setFrame(CGRectMake(10, 20, 300, 100), true);
    panel->setLevel(1000);
    panel->orderFrontRegardless();
    panel->setAlphaValue(0.25);

    Value entry = entryOf(*panel);
    EXPECT_EQ(entry.valueForKey(kCGWindowLayer).asInteger(), 1000);
    EXPECT_EQ(entry.valueForKey(kCGWindowOwnerPID).asInteger(), 4242);
    EXPECT_DOUBLE_EQ(*entry.valueForKey(kCGWindowAlpha).asNumber(), 0.25);
    EXPECT_EQ(rectFromWindowBounds(entry.valueForKey(kCGWindowBounds)), CGRectMake(10, 680, 300, 100));
    EXPECT_EQ(sim->panel(panel->windowNumber()), panel.get());

    panel->setLevel(0);
    EXPECT_EQ(order(), (std::vector<std::int64_t>{kMenuBar, panel->windowNumber(), kFront, kBack}))
        << "a new level puts the panel in front of that level";
}

TEST_F(SimPanelTest, AlphaFadesOnTheRunLoopAndADirectSetEndsTheFade) {
    auto panel = Panel::create();
    panel->setAlphaValue(0.8);
    panel->animateAlphaValue(0);
    EXPECT_DOUBLE_EQ(panel->alphaValue(), 0.8) << "nothing moves before the clock does";

    loop->advance(Panel::kAnimationDuration / 2);
    EXPECT_GT(panel->alphaValue(), 0.2);
    EXPECT_LT(panel->alphaValue(), 0.6);
    loop->advance(Panel::kAnimationDuration);
    EXPECT_DOUBLE_EQ(panel->alphaValue(), 0);
    EXPECT_FALSE(panel->isAnimatingAlpha());

    panel->setAlphaValue(1);
    panel->animateAlphaValue(0);
    loop->advance(0.05);
    panel->setAlphaValue(0.3);
    loop->advance(1);
    EXPECT_DOUBLE_EQ(panel->alphaValue(), 0.3) << "a fade left running would overwrite the new alpha";
}

TEST_F(SimPanelTest, KeyPanelResignsWhenAnotherTakesTheKeyboard) {
    auto first = Panel::create();
    auto second = Panel::create();
    first->setCanBecomeKey(true);
    second->setCanBecomeKey(true);
    int firstResigned = 0, secondResigned = 0;
    bool visibleWhenResigned = true;
    first->setResignKeyHandler([&] {
        ++firstResigned;
        visibleWhenResigned = first->isVisible();
    });
    second->setResignKeyHandler([&] { ++secondResigned; });

    first->makeKey();
    EXPECT_TRUE(first->isKeyWindow());
    EXPECT_TRUE(first->isVisible()) << "making key orders the panel in";

    second->makeKey();
    EXPECT_FALSE(first->isKeyWindow());
    EXPECT_EQ(firstResigned, 1);

    sim->resignKeyPanel();
    EXPECT_FALSE(second->isKeyWindow());
    EXPECT_EQ(secondResigned, 1);

    first->makeKey();
    first->orderOut();
    EXPECT_EQ(firstResigned, 2) << "ordering the key panel out resigns it";
    EXPECT_FALSE(visibleWhenResigned) << "a handler that hides again must find the panel already out";
    first->orderOut();
    EXPECT_EQ(firstResigned, 2);
}

TEST_F(SimPanelTest, PanelThatCannotBecomeKeyIsOnlyOrderedIn) {
    auto overlay = Panel::create();
    overlay->makeKey();
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_FALSE(overlay->isKeyWindow());
}

TEST_F(SimPanelTest, RenderShowsBackgroundAndContentAtThePanelsAlpha) {
    auto panel = Panel::create();
    panel->setFrame(CGRectMake(0, 0, 20, 10), false);
    panel->setBackgroundColor(Qt::black);
    panel->setAlphaValue(0.5);
    QImage image = renderPanel(*panel);
    ASSERT_EQ(image.size(), QSize(20, 10));
    EXPECT_NEAR(qAlpha(image.pixel(5, 5)), 128, 1);

    panel->setContentWidget(new QWidget);
    QPointer<QWidget> first = panel->contentWidget();
    panel->setContentWidget(new QWidget);
    EXPECT_TRUE(first.isNull()) << "the panel deletes the content it gave up";
}

}  // namespace
}  // namespace swisky
