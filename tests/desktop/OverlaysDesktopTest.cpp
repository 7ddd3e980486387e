#include <cstdlib>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include <QImage>
#include <QWidget>

#include "DesktopTestSupport.h"
#include "QtPanelsInstalled.h"
#include "core/AppCore.h"
#include "core/Settings.h"
#include "display/DisplayEngine.h"
#include "engine/Canvas.h"
#include "engine/HazeOverWindow.h"
#include "engine/TargetView.h"
#include "platform/Platform.h"
#include "platform/WindowList.h"
#include "platform/linux/X11PanelStacking.h"
#include "platform/Workspace.h"

namespace swisky::desktop {
namespace {

// Our panels over the sample application on the real desktop. Runs on the installed panel
// backend, or on the Qt one when the platform has none yet.
class OverlaysDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        panels.emplace();
        ASSERT_TRUE(SampleApp::shared().activate());
        auto screens = NSScreen::screens();
        ASSERT_FALSE(screens.empty());
        screen = screens.front().frame;
    }
    void TearDown() override { panels.reset(); }

    // Top-left accessibility frame to the canvas's bottom-left coordinates (canvas = first screen).
    CGRect canvasFrameOf(const CGRect& topLeft) const {
        return CGRectMake(topLeft.minX(), screen.height() - topLeft.maxY(), topLeft.width(), topLeft.height());
    }

    std::optional<QtPanelsInstalled> panels;
    CGRect screen;
};

QImage screenshot(const std::string& name) { return QImage(QString::fromStdString(saveScreenshot(name))); }

// The sample's widgets may shade a little between two screenshots (hover, focus): near is enough.
bool isNear(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 12 && std::abs(qGreen(a) - qGreen(b)) <= 12 && std::abs(qBlue(a) - qBlue(b)) <= 12;
}

bool isFuchsiaLike(QRgb pixel) { return qRed(pixel) > 180 && qBlue(pixel) > 150 && qGreen(pixel) < 90; }

TEST_F(OverlaysDesktopTest, TargetOutlinesLineUpWithTheControlsAndLeaveThemVisible) {
    Settings::targetsColor().set(TargetsColor::rsFlamboyantFuchsia);
    auto save = SampleApp::shared().frameOf("Save");
    ASSERT_TRUE(save);
    QImage before = screenshot("overlays-before-targets");

    Canvas canvas;
    canvas.setFrame(screen, true);
    canvas.orderFrontRegardless();
    canvas.addSubview(new TargetView(canvasFrameOf(*save), false));
    canvas.orderFrontRegardless();
    runEventsFor(kDrawTime);
    QImage after = screenshot("overlays-targets-over-sample");
    ASSERT_FALSE(after.isNull());

    const int left = int(std::lround(save->minX())), midY = int(std::lround(save->midY()));
    const int top = int(std::lround(save->minY())), midX = int(std::lround(save->midX()));
    EXPECT_TRUE(isFuchsiaLike(after.pixel(left + 1, midY))) << std::hex << after.pixel(left + 1, midY);
    EXPECT_TRUE(isFuchsiaLike(after.pixel(left + 2, midY)));
    EXPECT_TRUE(isFuchsiaLike(after.pixel(midX, top + 2)));
    EXPECT_TRUE(isNear(after.pixel(left - 1, midY), before.pixel(left - 1, midY))) << "nothing outside the Target";
    EXPECT_TRUE(isNear(after.pixel(left + 5, midY), before.pixel(left + 5, midY))) << "the control shows inside";
    EXPECT_TRUE(isNear(after.pixel(midX, midY), before.pixel(midX, midY)));

    canvas.orderOut();
    Settings::targetsColor().set(TargetsColor::findHighlight);
}

TEST_F(OverlaysDesktopTest, HazeSitsDirectlyBelowTheSampleApplicationsWindow) {
    AppCore& core = AppCore::shared();
    core.axEngine = AXEngine2{};
    core.displayEngine = DisplayEngine{};
    core.displayEngine->forgetFocusedObjects();
    Settings::hazeOverWindowStyle().set(HazeOverWindowStyle::fadeOutExceptDockMenuBarAndFrontmostApp);
    Settings::hazeOverWindowOpacity().set(0.4);

    // The sample application's window as the window server lists it, given to the display engine
    // directly: this test is about our window's place, not about reading the window's geometry.
    auto windows = CGWindowListCopyWindowInfo(kCGWindowListOptionOnScreenOnly | kCGWindowListExcludeDesktopElements, 0);
    ASSERT_TRUE(windows);
    auto ofApp = filteredArrayUsingPredicate(*windows, "kCGWindowOwnerPID = " + std::to_string(SampleApp::shared().pid()));
    ASSERT_FALSE(ofApp.empty());
    auto number = ofApp.front().valueForKey(kCGWindowNumber).asInteger();
    auto bounds = rectFromWindowBounds(ofApp.front().valueForKey(kCGWindowBounds));
    ASSERT_TRUE(number && bounds);
    core.displayEngine->setCachedMainWindow(FocusedWindow(*number, false, bounds->minX(), screen.height() - bounds->minY(),
                                                          bounds->width(), bounds->height()));
    core.displayEngine->setCachedScreenOfWindow(Screen(screen));

    HazeOverWindow haze;
    haze.setFrame(screen, true);
    haze.hazeOver();
    ASSERT_TRUE(haze.panel().isVisible());
    EXPECT_EQ(haze.panel().level(), 0);
    runEventsFor(kDrawTime);
    QImage image = screenshot("overlays-haze-below-sample");
    EXPECT_FALSE(image.isNull());

    auto window = core.displayEngine->mainWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(isStackedDirectlyBelow(haze.panel().windowNumber(), static_cast<unsigned long>(window->number)))
        << "directly below the application's frame";

    core.axEngine.reset();
    core.displayEngine.reset();
}

// The Input holds the keyboard at the Targets' level; the canvas is brought to the front when the
// Targets come, after The Input showed, and (without a compositor) mapped again once it has something
// to draw: each time The Input goes back in front, where it covers a Target under it.
TEST_F(OverlaysDesktopTest, TheKeyPanelStaysInFrontOfTheTargetsShownAfterIt) {
    Settings::targetsColor().set(TargetsColor::rsFlamboyantFuchsia);
    auto save = SampleApp::shared().frameOf("Save");
    ASSERT_TRUE(save);
    Canvas canvas;
    canvas.setFrame(screen, true);
    canvas.orderFrontRegardless();

    auto input = Panel::create();
    input->setLevel(Panel::kScreenSaverLevel);
    input->setCanBecomeKey(true);
    input->setBackgroundColor(QColor(0x20, 0xa0, 0x40));
    input->setContentWidget(new QWidget);
    input->setFrame(canvasFrameOf(CGRectInset(*save, -20, -6)), true);
    input->makeKey();
    runEventsFor(kDrawTime);

    canvas.addSubview(new TargetView(canvasFrameOf(*save), true));
    canvas.orderFrontRegardless();
    runEventsFor(kDrawTime);
    QImage shot = screenshot("overlays-key-panel-over-targets");
    ASSERT_FALSE(shot.isNull());

    auto order = X11PanelStacking::stackingOrder();  // bottom to top
    auto inputAt = std::find(order.begin(), order.end(), X11PanelStacking::topLevelOf(input->windowNumber()));
    auto canvasAt = std::find(order.begin(), order.end(), X11PanelStacking::topLevelOf(canvas.panel().windowNumber()));
    ASSERT_NE(inputAt, order.end());
    ASSERT_NE(canvasAt, order.end());
    EXPECT_GT(inputAt, canvasAt) << "the canvas is above the key panel";
    const QRgb middle = shot.pixel(int(std::lround(save->midX())), int(std::lround(save->midY())));
    EXPECT_TRUE(isNear(middle, qRgb(0x20, 0xa0, 0x40))) << std::hex << middle << ": a Target shows over the key panel";

    input->orderOut();
    canvas.orderOut();
    Settings::targetsColor().set(TargetsColor::findHighlight);
}

}  // namespace
}  // namespace swisky::desktop
