#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "engine/Canvas.h"
#include "engine/TargetView.h"
#include "platform/Platform.h"
#include "foundation/UserDefaults.h"
#include "platform/linux/QtPanelBackend.h"
#include "support/SimTest.h"

namespace swisky {
namespace {

// The canvas in a real (offscreen) Qt window: what its window shows is what was repainted, so a
// change that forgets to ask for a repaint leaves the old picture there.
class CanvasRepaintTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
        sim->addScreen(CGRectMake(0, 0, 400, 300));
        auto backends = Platform::current().backends();
        backends.panels = std::make_shared<QtPanelBackend>();
        Platform::install(backends);
        canvas = std::make_unique<Canvas>();
        canvas->setFrame(CGRectMake(0, 0, 400, 300), true);
        canvas->orderFrontRegardless();
        QCoreApplication::processEvents();
    }
    void TearDown() override { canvas.reset(); }

    TargetView* place(const CGRect& frame, bool isPrimary) {
        auto* view = new TargetView(frame, isPrimary);
        canvas->addSubview(view);
        return view;
    }

    // The window's picture once the pending repaints have run.
    QImage shown() {
        QCoreApplication::sendPostedEvents();
        QWidget* window = canvas->contentView()->window();
        return window->screen()->grabWindow(window->winId()).toImage();
    }

    // The grab has no alpha channel: where nothing is drawn it is black.
    static bool drawnAt(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xffffff) != 0; }

    std::unique_ptr<Canvas> canvas;
};

// Bottom-left frames: (20, 200, 80, 40) is Qt's (20, 60, 80, 40), its middle at (60, 80).
TEST_F(CanvasRepaintTest, EveryChangeOfAViewRepaintsItsPlace) {
    TargetView* first = place(CGRectMake(20, 200, 80, 40), true);
    TargetView* second = place(CGRectMake(150, 200, 80, 40), false);
    QImage image = shown();
    ASSERT_TRUE(drawnAt(image, 60, 80)) << "the primary is filled";
    ASSERT_FALSE(drawnAt(image, 190, 80)) << "the other is only outlined";
    ASSERT_TRUE(drawnAt(image, 152, 80)) << "its outline";

    first->setIsPrimary(false);
    second->setIsPrimary(true);
    image = shown();
    EXPECT_FALSE(drawnAt(image, 60, 80)) << "no longer primary";
    EXPECT_TRUE(drawnAt(image, 190, 80)) << "now primary";
    ASSERT_TRUE(drawnAt(image, 22, 80)) << "the first one's outline";

    canvas->removeAllSubviews();
    image = shown();
    EXPECT_FALSE(drawnAt(image, 190, 80)) << "removed views disappear at once";
    EXPECT_FALSE(drawnAt(image, 22, 80));
}

}  // namespace
}  // namespace swisky
