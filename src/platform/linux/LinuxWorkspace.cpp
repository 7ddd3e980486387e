#include "platform/linux/LinuxWorkspace.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMimeData>
#include <QUrl>
#include <QWindow>

#include <algorithm>

#include "platform/linux/atspi/AtspiTrustWatcher.h"
#include "platform/linux/LinuxActivationWatcher.h"
#include "platform/linux/LinuxScreens.h"
#include "platform/linux/SessionBusNotifications.h"
#include "platform/linux/x11/X11Connection.h"

Q_LOGGING_CATEGORY(swiskyLinuxWorkspace, "swisky.linux.workspace")

namespace swisky {

namespace {

std::string lowerCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An application is known by its windows' class, lower-cased; so is Swisky itself.
std::string bundleIdentifierOfWindowClass(const std::string& className) { return lowerCased(className); }

NSRunningApplication applicationOf(const X11ClientWindow& window) {
    NSRunningApplication app;
    app.processIdentifier = *window.pid;
    if (!window.className.empty()) app.bundleIdentifier = bundleIdentifierOfWindowClass(window.className);
    std::string name = window.className.empty() ? processName(*window.pid) : window.className;
    if (!name.empty()) app.localizedName = name;
    return app;
}

}  // namespace

struct LinuxWorkspace::Private {
    std::unique_ptr<X11Connection> queries = X11Connection::open();
    LinuxActivationWatcher activation{[this] { return activeApplication(); }};
    DistributedNotificationRelay relay;
    AtspiTrustWatcher accessibilityStatus;
    ObserverToken nextToken = 1;

    std::optional<NSRunningApplication> activeApplication() {
        if (!queries) return std::nullopt;
        auto active = queries->activeWindow();
        if (!active) return std::nullopt;
        auto window = queries->client(*active);
        if (!window || !window->pid) return std::nullopt;
        return applicationOf(*window);
    }
};

LinuxWorkspace::LinuxWorkspace() : d_(std::make_unique<Private>()) {}

LinuxWorkspace::~LinuxWorkspace() = default;

std::vector<NSRunningApplication> LinuxWorkspace::runningApplications() {
    std::vector<NSRunningApplication> apps;
    if (!d_->queries) return apps;
    for (const auto& window : d_->queries->clients()) {
        if (!window.pid) continue;
        bool known = std::any_of(apps.begin(), apps.end(),
                                 [&](const NSRunningApplication& app) { return app.processIdentifier == *window.pid; });
        if (!known) apps.push_back(applicationOf(window));
    }
    return apps;
}

std::optional<NSRunningApplication> LinuxWorkspace::frontmostApplication() { return d_->activeApplication(); }

// There is no global menu bar: the frontmost application's window holds its own menus.
std::optional<NSRunningApplication> LinuxWorkspace::menuBarOwningApplication() { return d_->activeApplication(); }

// Asked at every placement of the Targets: cached, and kept current by the status signal.
bool LinuxWorkspace::isVoiceOverEnabled() { return d_->accessibilityStatus.isScreenReaderEnabled(); }

bool LinuxWorkspace::openURL(const std::string& url) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

ObserverToken LinuxWorkspace::observeDidActivateApplication(std::function<void(const NSRunningApplication&)> handler) {
    auto token = d_->nextToken++;
    d_->activation.addObserver(token, std::move(handler));
    return token;
}

void LinuxWorkspace::removeActivationObserver(ObserverToken token) { d_->activation.removeObserver(token); }

void LinuxWorkspace::observeWindowChangesWithinApplications(std::function<void(pid_t)> handler) {
    d_->activation.setWindowChangeHandler(std::move(handler));
}

std::vector<NSScreen> LinuxWorkspace::screens() { return desktopScreens(); }

std::optional<NSScreen> LinuxWorkspace::mainScreen() { return desktopMainScreen(); }

void LinuxWorkspace::pasteboardClear() { QGuiApplication::clipboard()->clear(); }

bool LinuxWorkspace::pasteboardSetString(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    return true;
}

std::optional<std::string> LinuxWorkspace::pasteboardString() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) return std::nullopt;
    return data->text().toStdString();
}

void LinuxWorkspace::postDistributedNotification(const std::string& name) { postSessionBusNotification(name); }

ObserverToken LinuxWorkspace::observeDistributedNotification(const std::string& name, std::function<void()> handler) {
    d_->relay.connectToBus();
    auto token = d_->nextToken++;
    d_->relay.observers.emplace(token, std::make_pair(name, std::move(handler)));
    return token;
}

void LinuxWorkspace::removeDistributedObserver(ObserverToken token) { d_->relay.observers.erase(token); }

void LinuxWorkspace::postAnnouncement(const std::string&, NSAccessibilityPriorityLevel priority) {
    qCDebug(swiskyLinuxWorkspace, "announcement requested (priority %d); the desktop offers no announcement call",
            static_cast<int>(priority));
}

// Qt names our windows' class after the application name (first letter upper-cased).
std::string LinuxWorkspace::bundleIdentifier() {
    return bundleIdentifierOfWindowClass(QCoreApplication::applicationName().toStdString());
}

void LinuxWorkspace::activateSelf() {
    for (auto* window : QGuiApplication::topLevelWindows())
        if (window->isVisible()) window->requestActivate();
}

void LinuxWorkspace::hideSelf() {
    for (auto* window : QGuiApplication::topLevelWindows()) window->hide();
}

void LinuxWorkspace::terminateSelf() { QCoreApplication::quit(); }

}  // namespace swisky
