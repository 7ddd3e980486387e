#include "app/SwiskyApp.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "app/CommandLine.h"
#include "app/InstanceBus.h"
#include "app/StartAnnouncement.h"
#include "core/AppCore.h"
#include "platform/LaunchAtLogin.h"
#include "foundation/QtRunLoop.h"
#include "foundation/Tasks.h"
#include "foundation/UserDefaults.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/x11/X11DisplayLoss.h"
#include "platform/linux/x11/XcbRootConnection.h"

namespace swisky {

namespace {

enum ExitCode { kSuccess = 0, kFailure = 1, kUsage = 2 };

void say(const std::string& line) { std::fprintf(stderr, "swisky: %s\n", line.c_str()); }

// Hands the URLs to the Swisky that runs, if one does; absent when none runs.
std::optional<int> forwardToRunningInstance(const std::vector<std::string>& urls) {
    auto result = InstanceBus::forward(urls);
    switch (result.forwarding) {
        case InstanceBus::Forwarding::noInstance:
            return std::nullopt;
        case InstanceBus::Forwarding::delivered:
            return kSuccess;
        case InstanceBus::Forwarding::failed:
            say("the request was not taken by the owner of " + std::string(InstanceBus::kServiceName) +
                " on the session bus: " + result.reason);
            return kFailure;
    }
    return kFailure;
}

std::string noDisplayLine() {
    auto display = qEnvironmentVariable("DISPLAY").toStdString();
    if (display.empty()) return "no X11 display could be opened (DISPLAY is not set); Swisky runs on an X11 session";
    return "no X11 display could be opened at DISPLAY=" + display.substr(0, 80) + "; Swisky runs on an X11 session";
}

std::vector<std::string> argumentsOf(int argc, char** argv) { return {argv + std::min(argc, 1), argv + argc}; }

}  // namespace

// The scene only registers for its action when made, so running the migration after it changes nothing.
SwiskyApp::SwiskyApp() { LaunchAtLogin::migrateIfNeeded(); }

int SwiskyApp::main(int argc, char** argv) {
    const CommandLine command = parseCommandLine(argumentsOf(argc, argv));
    switch (command.action) {
        case CommandLine::Action::help:
            std::fputs(helpText().c_str(), stdout);
            return kSuccess;
        case CommandLine::Action::version:
            std::puts(versionText().c_str());
            return kSuccess;
        case CommandLine::Action::usageError:
            say(command.error);
            std::fprintf(stderr, "%s\n", usageLine().c_str());
            return kUsage;
        case CommandLine::Action::run:
            break;
    }

    // A Swisky that runs takes the URLs: that needs neither a display nor a Qt application (and one
    // Qt application per process: the session bus stops answering once its first one is gone).
    if (auto forwarded = forwardToRunningInstance(command.urls)) return *forwarded;
    if (!x11DisplayCanBeOpened()) {
        say(noDisplayLine());
        return kFailure;
    }
    // Swisky's windows, grabs and synthesised input are X11's, also under XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication application(argc, argv);
    QApplication::setApplicationName("swisky");
    QApplication::setApplicationDisplayName("Swisky");
    QApplication::setApplicationVersion(SWISKY_VERSION);
    QApplication::setDesktopFileName("swisky");
    // A menu-bar application: closing its last window never quits it.
    QApplication::setQuitOnLastWindowClosed(false);

    // Before the name is claimed: requests are handed to the main run loop as soon as it is ours.
    RunLoop::install(std::make_shared<QtRunLoop>());
    InstanceBus instance;
    if (!instance.claim()) return forwardToRunningInstance(command.urls).value_or(kFailure);

    UserDefaults::install(std::make_shared<PersistentUserDefaults>());
    installLinuxPlatform();

    SwiskyApp app;
    AppDelegate& delegate = app.appDelegate;
    instance.setURLsReceived([&delegate](std::vector<std::string> urls) { delegate.openURLs(urls); });
    instance.setReopenReceived([&delegate] { delegate.applicationShouldHandleReopen(true); });
    QObject::connect(&application, &QGuiApplication::lastWindowClosed,
                     [&delegate] { delegate.applicationShouldTerminateAfterLastWindowClosed(); });
    QTimer::singleShot(0, [&delegate, urls = command.urls] {
        delegate.applicationDidFinishLaunching();
        keepDisplayLossExitFirst();
        announceStart();
        if (!urls.empty()) delegate.openURLs(urls);
    });
    const int status = application.exec();
    // Quitting waits for no work in flight: a gathering blocked on an application that does not
    // answer ends only by its timeouts. With work still running the process ends here, before what
    // that work uses is torn down under it; the settings are on disk already (written at each
    // change), and the X server and the buses let go of the grabs and names with the connections.
    if (ThreadPool::shared().stop()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    AppCore::shared().releaseAll();
    return status;
}

}  // namespace swisky
