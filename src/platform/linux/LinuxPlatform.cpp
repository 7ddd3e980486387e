#include "platform/linux/LinuxPlatform.h"

#include <QGuiApplication>

#include <unistd.h>

#include "platform/Platform.h"
#include "foundation/RunLoop.h"
#include "foundation/Tasks.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/QtPanelBackend.h"
#include "platform/linux/x11/QtRequestFlush.h"
#include "platform/linux/x11/QtXcbConnection.h"
#include "platform/linux/x11/X11DisplayLoss.h"
#include "platform/linux/x11/X11GlobalShortcuts.h"
#include "platform/linux/x11/X11WindowServer.h"
#include "platform/linux/x11/XkbKeyboardLayout.h"

namespace swisky {

namespace {

// An application just started comes to the front before it is on the accessibility bus and before
// its window holds its document: tried again a few times, a moment apart (an application with no
// document costs a few calls each time, for three seconds).
constexpr int kPrepareAttempts = 12;
constexpr double kPreparePause = 0.25;

void prepareFrontWindow(std::weak_ptr<AtspiAccessibility> weak, pid_t pid, int attemptsLeft) {
    runTask(TaskPriority::low, [weak, pid, attemptsLeft](const TaskHandle&) {
        auto accessibility = weak.lock();
        if (!accessibility || accessibility->prepareFrontWindow(pid) || attemptsLeft <= 1) return;
        RunLoop::main().runSoon([weak, pid, attemptsLeft] {
            RunLoop::main().runAfter(kPreparePause, [weak, pid, attemptsLeft] { prepareFrontWindow(weak, pid, attemptsLeft - 1); });
        });
    });
}

// After the backends and the task pool exist: their exit handlers must never run while the display
// goes (their threads may still be using what those handlers free).
void routeDisplayLossOfThisProcess() {
    ThreadPool::shared();
    routeDisplayLossToOneExit(qtXcbConnection());
    if (qGuiApp) QObject::connect(qGuiApp, &QObject::destroyed, [] { forgetQtConnection(); });
}

}  // namespace

void installLinuxPlatform() {
    auto workspace = std::make_shared<LinuxWorkspace>();
    std::weak_ptr<LinuxWorkspace> weakWorkspace = workspace;
    // Pointer locations flip by the first screen's height, as every bottom-left coordinate does.
    auto firstScreenHeight = [weakWorkspace]() -> double {
        auto workspace = weakWorkspace.lock();
        auto screens = workspace ? workspace->screens() : std::vector<NSScreen>{};
        return screens.empty() ? 0 : screens.front().frame.size.height;
    };
    auto accessibility = std::make_shared<AtspiAccessibility>();
    // A browser lays its page out for the accessibility bus only when asked: asked as soon as it
    // comes to the front, so that the page is ready when The Input opens on it.
    // An opening asks which window is in front and where without calling the application: read
    // in the background whenever another window comes to the front, and for the one in front now.
    // Our own windows too (the settings window's previews): our accessibility is answered by our
    // main thread, which cannot answer while it waits for the answer.
    auto readFrontWindow = [weak = std::weak_ptr(accessibility)](pid_t pid) {
        if (auto accessibility = weak.lock()) accessibility->readFrontWindowSoon(pid);
    };
    workspace->observeDidActivateApplication([weak = std::weak_ptr(accessibility), readFrontWindow](const NSRunningApplication& app) {
        if (app.processIdentifier == getpid()) readFrontWindow(app.processIdentifier);
        else prepareFrontWindow(weak, app.processIdentifier, kPrepareAttempts);
    });
    workspace->observeWindowChangesWithinApplications(readFrontWindow);
    if (auto front = workspace->frontmostApplication()) readFrontWindow(front->processIdentifier);
    Platform::Backends backends;
    backends.accessibility = accessibility;
    backends.windowServer = std::make_shared<X11WindowServer>(X11Connection::open(), firstScreenHeight);
    backends.workspace = workspace;
    backends.keyboardLayout = std::make_shared<XkbKeyboardLayout>();
    backends.panels = std::make_shared<QtPanelBackend>();
    backends.globalShortcuts = X11GlobalShortcuts::create();
    Platform::install(std::move(backends));
    flushQtRequestsBeforeEachWait();
    routeDisplayLossOfThisProcess();
}

}  // namespace swisky
