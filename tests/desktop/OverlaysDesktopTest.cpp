#include <cstdlib>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

#include <QImage>
#include <QRect>
#include <QWidget>

#include "DesktopPanels.h"
#include "DesktopTestSupport.h"
#include "QtPanelsInstalled.h"
#include "core/AppCore.h"
#include "storedsettings/Settings.h"
#include "display/DisplayEngine.h"
#include "engine/Canvas.h"
#include "engine/HazeOverWindow.h"
#include "engine/TargetView.h"
#include "platform/Platform.h"
#include "platform/WindowList.h"
#include "platform/linux/x11/X11PanelStacking.h"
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

    // A canvas over the whole screen with one Target on a top-left frame, as the screen shows it.
    QImage screenshotWithTargetOver(const CGRect& topLeft, bool primary, const std::string& name) {
        Canvas canvas;
        canvas.setFrame(screen, true);
        canvas.orderFrontRegardless();
        canvas.addSubview(new TargetView(canvasFrameOf(topLeft), primary));
        canvas.orderFrontRegardless();
        runEventsFor(kDrawTime);
        QImage shown(QString::fromStdString(saveScreenshot(name)));
        canvas.orderOut();
        return shown;
    }

    std::optional<QtPanelsInstalled> panels;
    CGRect screen;
};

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
    QImage after = screenshotWithTargetOver(*save, false, "overlays-targets-over-sample");
    ASSERT_FALSE(after.isNull());

    const int left = int(std::lround(save->minX())), midY = int(std::lround(save->midY()));
    const int top = int(std::lround(save->minY())), midX = int(std::lround(save->midX()));
    EXPECT_TRUE(isFuchsiaLike(after.pixel(left + 1, midY))) << std::hex << after.pixel(left + 1, midY);
    EXPECT_TRUE(isFuchsiaLike(after.pixel(left + 2, midY)));
    EXPECT_TRUE(isFuchsiaLike(after.pixel(midX, top + 2)));
    EXPECT_TRUE(isNear(after.pixel(left - 1, midY), before.pixel(left - 1, midY))) << "nothing outside the Target";
    EXPECT_TRUE(isNear(after.pixel(left + 5, midY), before.pixel(left + 5, midY))) << "the control shows inside";
    EXPECT_TRUE(isNear(after.pixel(midX, midY), before.pixel(midX, midY)));

    Settings::targetsColor().set(TargetsColor::findHighlight);
}

// Without a compositor the primary Target was a dark checkerboard over its control, whatever the
// colour: the label under it could not be read. Run with and without one (SWISKY_COMPOSITOR=1); the
// two screenshots show the same Target.
TEST_F(OverlaysDesktopTest, ThePrimaryTargetStandsOutAndLeavesItsLabelReadable) {
    Settings::targetsColor().set(TargetsColor::findHighlight);
    auto save = SampleApp::shared().frameOf("Save");
    ASSERT_TRUE(save);
    QImage before = screenshot("overlays-before-primary-target");
    QImage after = screenshotWithTargetOver(*save, true, "overlays-primary-target-over-sample");
    ASSERT_FALSE(after.isNull());

    // The label's pixels and the button's face around them, as they were before.
    const QRect target = QRectF(save->minX(), save->minY(), save->width(), save->height()).toAlignedRect();
    int changed = 0;
    for (int y = target.top(); y <= target.bottom(); ++y)
        for (int x = target.left(); x <= target.right(); ++x) changed += !isNear(before.pixel(x, y), after.pixel(x, y));
    const QRect button = target.adjusted(5, 4, -5, -4);
    std::vector<int> label, face;  // their grey levels after
    for (int y = button.top(); y <= button.bottom(); ++y)
        for (int x = button.left(); x <= button.right(); ++x) {
            const int then = qGray(before.pixel(x, y)), now = qGray(after.pixel(x, y));
            if (then < 90) label.push_back(now);
            else if (then > 170) face.push_back(now);
        }
    ASSERT_GT(label.size(), 20u) << "the Save button shows its label";
    ASSERT_GT(face.size(), label.size());
    // Readable: the label's pixels stay darker than the face's, pixel by pixel, not only on average
    // (a dark checkerboard keeps the averages apart and hides the label all the same).
    auto mean = [](const std::vector<int>& levels) { return std::accumulate(levels.begin(), levels.end(), 0.0) / levels.size(); };
    const double between = (mean(label) + mean(face)) / 2;
    const auto darker = std::count_if(label.begin(), label.end(), [&](int level) { return level < between; });
    const auto lighter = std::count_if(face.begin(), face.end(), [&](int level) { return level > between; });
    EXPECT_GT(mean(face) - mean(label), 40);
    EXPECT_GE(darker, long(label.size()) * 3 / 4) << "the label's pixels stay dark";
    EXPECT_GE(lighter, long(face.size()) * 3 / 4) << "the face around the label stays light";
    EXPECT_GT(changed, target.width() * target.height() / 4) << "the primary Target marks its control";
}

// The haze in the default style over the sample application. The sample application's window as the
// window server lists it is given to the display engine directly: these tests are about our window's
// place, not about reading the window's geometry.
class OverlaysHazeDesktopTest : public OverlaysDesktopTest {
protected:
    void SetUp() override {
        OverlaysDesktopTest::SetUp();
        AppCore& core = AppCore::shared();
        core.axEngine = AXEngine2{};
        core.displayEngine = DisplayEngine{};
        core.displayEngine->forgetFocusedObjects();
        Settings::hazeOverWindowStyle().set(HazeOverWindowStyle::fadeOutExceptDockMenuBarAndFrontmostApp);
        Settings::hazeOverWindowOpacity().set(0.4);
        auto windows =
            CGWindowListCopyWindowInfo(kCGWindowListOptionOnScreenOnly | kCGWindowListExcludeDesktopElements, 0);
        ASSERT_TRUE(windows);
        auto ofApp =
            filteredArrayUsingPredicate(*windows, "kCGWindowOwnerPID = " + std::to_string(SampleApp::shared().pid()));
        ASSERT_FALSE(ofApp.empty());
        auto number = ofApp.front().valueForKey(kCGWindowNumber).asInteger();
        auto bounds = rectFromWindowBounds(ofApp.front().valueForKey(kCGWindowBounds));
        ASSERT_TRUE(number && bounds);
        sampleFrame = *bounds;
        core.displayEngine->setCachedMainWindow(FocusedWindow(*number, false, bounds->minX(),
                                                              screen.height() - bounds->minY(), bounds->width(),
                                                              bounds->height()));
        core.displayEngine->setCachedScreenOfWindow(Screen(screen));
    }
    void TearDown() override {
        haze.reset();
        AppCore::shared().axEngine.reset();
        AppCore::shared().displayEngine.reset();
        OverlaysDesktopTest::TearDown();
    }

    void hazeOver() {
        haze.emplace(AppCore::shared().engines());
        haze->setFrame(screen, true);
        haze->hazeOver();
        runEventsFor(kDrawTime);
    }

    CGRect sampleFrame;
    std::optional<HazeOverWindow> haze;
};

TEST_F(OverlaysHazeDesktopTest, HazeSitsDirectlyBelowTheSampleApplicationsWindow) {
    AppCore& core = AppCore::shared();
    hazeOver();
    ASSERT_TRUE(haze->panel().isVisible());
    EXPECT_EQ(haze->panel().level(), 0);
    QImage image = screenshot("overlays-haze-below-sample");
    EXPECT_FALSE(image.isNull());

    auto window = core.displayEngine->mainWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(isStackedDirectlyBelow(haze->panel().windowNumber(), static_cast<unsigned long>(window->number)))
        << "directly below the application's frame";
}

// A desktop's bottom panel stands where the Dock does: the default style leaves it undimmed, while
// the desktop around it is dimmed.
TEST_F(OverlaysHazeDesktopTest, TheDefaultStyleLeavesADesktopPanelUndimmed) {
    XfcePanel panel;
    ASSERT_TRUE(panel.shown());
    ASSERT_TRUE(SampleApp::shared().activate());
    auto dock = XfcePanel::dockFrame();
    ASSERT_TRUE(dock);
    runEventsFor(kDrawTime);
    QImage before = screenshot("overlays-panel-before-haze");
    hazeOver();
    QImage after = screenshot("overlays-panel-under-haze");
    ASSERT_FALSE(before.isNull() || after.isNull());

    int changedInDock = 0, points = 0;
    for (double x = dock->minX() + 2; x < dock->maxX() - 2; x += 7)
        for (double y = dock->minY() + 2; y < dock->maxY() - 2; y += 5, ++points)
            changedInDock += !isNear(before.pixel(int(x), int(y)), after.pixel(int(x), int(y)));
    EXPECT_GT(points, 50) << dock->width() << "x" << dock->height();
    EXPECT_EQ(changedInDock, 0) << "of " << points << " points of the panel at " << dock->minX() << ","
                                << dock->minY() << " " << dock->width() << "x" << dock->height();

    // Above the panel, away from the sample's window: the desktop is dimmed (shaped as lines without a
    // compositor, hence two rows).
    int changedBeside = 0;
    for (int y = int(dock->minY()) - 30; y < int(dock->minY()) - 28; ++y)
        for (int x = 10; x < int(screen.width()) - 10; x += 3) {
            if (CGRectContainsPoint(sampleFrame, CGPoint{double(x), double(y)})) continue;
            changedBeside += !isNear(before.pixel(x, y), after.pixel(x, y));
        }
    EXPECT_GT(changedBeside, 20);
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
