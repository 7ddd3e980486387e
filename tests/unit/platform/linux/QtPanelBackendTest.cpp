#include <gtest/gtest.h>

#include <QWidget>

#include "platform/Panel.h"
#include "platform/linux/QtPanelBackend.h"
#include "support/SimTest.h"

namespace swisky {
namespace {

// The Qt panels offscreen (the sim gives the screens): what the top-level window becomes.
class QtPanelBackendTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        sim->addScreen(CGRectMake(0, 0, 1000, 800));
    }
    static QWidget* windowOf(Panel& panel) { return panel.contentWidget()->window(); }
    QtPanelBackend backend;
};

TEST_F(QtPanelBackendTest, FrameFlipsToTopLeftAndContentFillsTheWindow) {
    auto panel = backend.createPanel();
    panel->setContentWidget(new QWidget);
    panel->setFrame(CGRectMake(100, 50, 300, 200), true);
    QWidget* window = windowOf(*panel);
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->geometry(), QRect(100, 550, 300, 200));
    EXPECT_EQ(panel->contentWidget()->geometry(), QRect(0, 0, 300, 200));
    EXPECT_NE(panel->windowNumber(), 0u);
}

TEST_F(QtPanelBackendTest, ClickThroughPanelsBypassTheWindowManagerAndHighLevelsStayOnTop) {
    auto panel = backend.createPanel();
    panel->setContentWidget(new QWidget);
    panel->setLevel(Panel::kScreenSaverLevel);
    panel->setIgnoresMouseEvents(true);
    Qt::WindowFlags flags = windowOf(*panel)->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTransparentForInput);
    EXPECT_TRUE(flags & Qt::X11BypassWindowManagerHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);

    panel->setLevel(Panel::kNormalLevel);
    panel->setIgnoresMouseEvents(false);
    flags = windowOf(*panel)->windowFlags();
    EXPECT_FALSE(flags & (Qt::WindowTransparentForInput | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint));
}

TEST_F(QtPanelBackendTest, OrderingShowsAndHidesTheWindowAndAlphaIsItsOpacity) {
    auto panel = backend.createPanel();
    panel->setContentWidget(new QWidget);
    panel->setFrame(CGRectMake(0, 0, 100, 100), false);
    QWidget* window = windowOf(*panel);
    EXPECT_FALSE(window->isVisible());
    panel->orderFrontRegardless();
    EXPECT_TRUE(window->isVisible());
    panel->setAlphaValue(0.4);
    EXPECT_NEAR(window->windowOpacity(), 0.4, 0.01);
    panel->setLevel(Panel::kScreenSaverLevel);
    EXPECT_TRUE(window->isVisible()) << "a new level keeps an ordered-in panel shown";
    panel->orderOut();
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace swisky
