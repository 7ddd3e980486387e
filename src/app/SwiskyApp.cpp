#include "app/SwiskyApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "app/CommandLine.h"
#include "app/InstanceBus.h"
#include "core/AppCore.h"
#include "platform/LaunchAtLogin.h"
#include "platform/QtRunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/linux/LinuxPlatform.h"

namespace swisky {

namespace {

enum ExitCode { kSuccess = 0, kFailure = 1, kUsage = 2 };

void say(const std::string& line) { std::fprintf(stderr, "swisky: %s\n", line.c_str()); }

// Hands the URLs to the Swisky that runs, if one does; absent when none runs.
std::optional<int> forwardToRunningInstance(const std::vector<std::string>& urls) {
    switch (InstanceBus::forward(urls)) {
        case InstanceBus::Forwarding::noInstance:
            return std::nullopt;
        case InstanceBus::Forwarding::delivered:
            return kSuccess;
        case InstanceBus::Forwarding::failed:
            say("Swisky runs but did not answer");
            return kFailure;
    }
    return kFailure;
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

    // Without a display Swisky cannot run, but it can still hand its URLs to the one that runs.
    // (One Qt application per process: the session bus stops answering once its first one is gone.)
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        QCoreApplication forwarding(argc, argv);
        if (auto forwarded = forwardToRunningInstance(command.urls)) return *forwarded;
        say("no X11 display (DISPLAY is not set); Swisky runs on an X11 session");
        return kFailure;
    }
    // Swisky's windows, grabs and synthesised input are X11's, also under XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication application(argc, argv);
    if (auto forwarded = forwardToRunningInstance(command.urls)) return *forwarded;
    QApplication::setApplicationName("swisky");
    QApplication::setApplicationDisplayName("Swisky");
    QApplication::setApplicationVersion(SWISKY_VERSION);
    QApplication::setDesktopFileName("swisky");
    // A menu-bar application: closing its last window never quits it.
    QApplication::setQuitOnLastWindowClosed(false);

    InstanceBus instance;
    if (!instance.claim()) return forwardToRunningInstance(command.urls).value_or(kFailure);

    RunLoop::install(std::make_shared<QtRunLoop>());
    UserDefaults::install(std::make_shared<PersistentUserDefaults>());
    installLinuxPlatform();

    SwiskyApp app;
    AppDelegate& delegate = app.appDelegate;
    instance.urlsReceived = [&delegate](std::vector<std::string> urls) { delegate.openURLs(urls); };
    instance.reopenReceived = [&delegate] { delegate.applicationShouldHandleReopen(true); };
    QObject::connect(&application, &QGuiApplication::lastWindowClosed,
                     [&delegate] { delegate.applicationShouldTerminateAfterLastWindowClosed(); });
    QTimer::singleShot(0, [&delegate, urls = command.urls] {
        delegate.applicationDidFinishLaunching();
        if (!urls.empty()) delegate.openURLs(urls);
    });
    const int status = application.exec();
    AppCore::shared().releaseAll();
    return status;
}

}  // namespace swisky
