#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <optional>
#include <tuple>

#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "DesktopTestSupport.h"
#include "QtPanelsInstalled.h"
#include "accessibility/AXEngine2.h"
#include "core/AppCore.h"
#include "storedsettings/Settings.h"
#include "display/DisplayEngine.h"
#include "engine/HazeOverWindow.h"
#include "platform/Platform.h"
#include "platform/WindowList.h"
#include "platform/Workspace.h"

namespace swisky::desktop {
namespace {

// Two windows of our own in front (a settings window, say): we must know ourselves frontmost.
class OwnWindowFrontmostDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        panels.emplace();
        auto* layout = new QVBoxLayout(&front);
        layout->addWidget(new QPushButton("Own Button"));
        for (auto [window, title, x] : {std::tuple{&back, "Swisky Own Back", 150}, {&front, "Swisky Own Front", 450}}) {
            window->setWindowTitle(title);
            window->setGeometry(x, 200, 320, 240);
            window->show();
        }
        front.raise();
        front.activateWindow();
        // Our front window's own record: a panel of an earlier test may still be the active window.
        ASSERT_TRUE(waitUntil([] {
            auto app = NSWorkspace::frontmostApplication();
            return app && app->processIdentifier == getpid() && app->bundleIdentifier;
        }, 5s));
    }
    void TearDown() override {
        front.hide();
        back.hide();
        panels.reset();
        SampleApp::shared().activate();
    }

    std::optional<QtPanelsInstalled> panels;
    QWidget back, front;
};

TEST_F(OwnWindowFrontmostDesktopTest, TheWorkspaceReportsOurOwnIdentifierForOurWindows) {
    auto frontmost = NSWorkspace::frontmostApplication();
    ASSERT_TRUE(frontmost && frontmost->bundleIdentifier);
    EXPECT_EQ(*frontmost->bundleIdentifier, NSApplication::bundleIdentifier());
}

// With ourselves in front the haze goes below our backmost window, not below the front one.
TEST_F(OwnWindowFrontmostDesktopTest, HazeGoesBelowOurBackmostWindow) {
    AppCore& core = AppCore::shared();
    core.axEngine = AXEngine2{};
    core.displayEngine = DisplayEngine{};
    core.displayEngine->forgetFocusedObjects();
    Settings::hazeOverWindowStyle().set(HazeOverWindowStyle::fadeOutExceptDockMenuBarAndFrontmostApp);
    auto screen = NSScreen::screens().front().frame;
    auto frontNumber = static_cast<long long>(front.winId());
    core.displayEngine->setCachedMainWindow(FocusedWindow(frontNumber, false, 450, screen.height() - 200, 320, 240));
    core.displayEngine->setCachedScreenOfWindow(Screen(screen));

    HazeOverWindow haze(core.engines());
    haze.setFrame(screen, true);
    haze.hazeOver();
    ASSERT_TRUE(haze.panel().isVisible());
    const auto backWindow = static_cast<unsigned long>(back.winId());
    waitUntil([&] { return bool(isStackedDirectlyBelow(haze.panel().windowNumber(), backWindow)); }, 2s);

    EXPECT_TRUE(isStackedDirectlyBelow(haze.panel().windowNumber(), backWindow))
        << "directly below our backmost window";

    core.displayEngine->forgetFocusedObjects();  // the cached window is ours, not for later tests
    core.axEngine.reset();
    core.displayEngine.reset();
}

// The front-window source reads our own window as its main window.
TEST_F(OwnWindowFrontmostDesktopTest, FrontWindowSourceReadsOurOwnWindow) {
    auto elements = gatherOffMainThread([] { return AXEngine2{}.frontmostWindowElements(getpid()); }, 10s);
    ASSERT_TRUE(elements);
    EXPECT_NE(findTitled(*elements, AccessibilityElementRole::button, "Own Button"), nullptr);
}

// Our own accessibility is answered by our main thread, so it must never wait for it there (a
// preview of the settings window places the canvas over our own front window): the front window
// is read in the background when it comes to the front.
TEST_F(OwnWindowFrontmostDesktopTest, OurOwnFrontWindowIsKnownWithoutAskingOurselves) {
    DisplayEngine display;
    display.forgetFocusedObjects();
    runEventsFor(500ms);  // an idle moment in which the background read is answered
    auto start = std::chrono::steady_clock::now();
    auto window = display.mainWindow();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    display.forgetFocusedObjects();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->number, static_cast<std::int64_t>(front.winId()));
    EXPECT_LT(seconds, 0.2) << "the main thread waited for its own answer (the call's timeout is 0.25 s)";
}

}  // namespace
}  // namespace swisky::desktop
