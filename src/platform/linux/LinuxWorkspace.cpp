#include "platform/linux/LinuxWorkspace.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMimeData>
#include <QScreen>
#include <QSocketNotifier>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/linux/AtspiTrustWatcher.h"
#include "platform/linux/X11Connection.h"

Q_LOGGING_CATEGORY(swiskyLinuxWorkspace, "swisky.linux.workspace")

namespace swisky {

namespace {

constexpr const char* kNotificationPath = "/app/swisky/Notifications";
constexpr const char* kNotificationInterface = "app.swisky.Notifications";
constexpr const char* kNotificationSignal = "Posted";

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

// A Qt rectangle (top-left origin) in bottom-left coordinates of a first screen of that height.
CGRect bottomLeftRect(const QRect& rect, double firstScreenHeight) {
    return CGRectMake(rect.x(), firstScreenHeight - (rect.y() + rect.height()), rect.width(), rect.height());
}

// The screen at the origin comes first; the others keep Qt's order.
QList<QScreen*> orderedScreens() {
    auto screens = QGuiApplication::screens();
    auto atOrigin = std::find_if(screens.begin(), screens.end(),
                                 [](QScreen* screen) { return screen->geometry().topLeft() == QPoint(0, 0); });
    if (atOrigin != screens.end()) std::rotate(screens.begin(), atOrigin, atOrigin + 1);
    return screens;
}

}  // namespace

// Receives the notification signal of the session bus and hands it to the observers of its name.
class DistributedNotificationRelay : public QObject {
    Q_OBJECT
public:
    std::map<ObserverToken, std::pair<std::string, std::function<void()>>> observers;

public slots:
    void posted(const QString& name) {
        auto wanted = name.toStdString();
        auto snapshot = observers;  // a handler may remove observers
        for (auto& [token, observer] : snapshot)
            if (observer.first == wanted && observers.count(token)) observer.second();
    }
};

struct LinuxWorkspace::Private {
    std::unique_ptr<X11Connection> queries;
    std::unique_ptr<X11Connection> watcher;
    std::unique_ptr<QSocketNotifier> notifier;
    std::map<ObserverToken, std::function<void(const NSRunningApplication&)>> activationObservers;
    std::optional<pid_t> lastActivePid;
    DistributedNotificationRelay relay;
    AtspiTrustWatcher accessibilityStatus;
    bool relayConnected = false;
    ObserverToken nextToken = 1;

    std::optional<NSRunningApplication> activeApplication() {
        if (!queries) return std::nullopt;
        auto active = queries->activeWindow();
        if (!active) return std::nullopt;
        auto window = queries->client(*active);
        if (!window || !window->pid) return std::nullopt;
        return applicationOf(*window);
    }

    void startWatching() {
        if (notifier || !watcher) return;
        watcher->watchRootProperties();
        lastActivePid = activeApplication() ? std::optional(activeApplication()->processIdentifier) : std::nullopt;
        notifier = std::make_unique<QSocketNotifier>(watcher->fileDescriptor(), QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { onWatcherReadable(); });
    }

    // Called for a change of the active window; observers hear of a change of application only.
    void onWatcherReadable() {
        if (!watcher->takeActiveWindowChanged()) return;
        auto app = activeApplication();
        std::optional<pid_t> pid = app ? std::optional(app->processIdentifier) : std::nullopt;
        if (pid == lastActivePid) return;
        lastActivePid = pid;
        if (!app) return;
        auto snapshot = activationObservers;
        for (auto& [token, handler] : snapshot)
            if (activationObservers.count(token)) handler(*app);
    }

    void connectRelay() {
        if (relayConnected) return;
        relayConnected = QDBusConnection::sessionBus().connect(QString(), kNotificationPath, kNotificationInterface,
                                                               kNotificationSignal, &relay, SLOT(posted(QString)));
    }
};

LinuxWorkspace::LinuxWorkspace() : d_(std::make_unique<Private>()) {
    d_->queries = X11Connection::open();
    d_->watcher = X11Connection::open();
}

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
    d_->startWatching();
    auto token = d_->nextToken++;
    d_->activationObservers.emplace(token, std::move(handler));
    return token;
}

void LinuxWorkspace::removeActivationObserver(ObserverToken token) { d_->activationObservers.erase(token); }

std::vector<NSScreen> LinuxWorkspace::screens() {
    auto qtScreens = orderedScreens();
    std::vector<NSScreen> result;
    if (qtScreens.isEmpty()) return result;
    double firstHeight = qtScreens.first()->geometry().height();
    for (auto* screen : qtScreens)
        result.push_back({bottomLeftRect(screen->geometry(), firstHeight),
                          bottomLeftRect(screen->availableGeometry(), firstHeight)});
    return result;
}

// The screen with the pointer, else the first.
std::optional<NSScreen> LinuxWorkspace::mainScreen() {
    auto qtScreens = orderedScreens();
    auto all = screens();
    if (all.empty()) return std::nullopt;
    QPoint pointer = QCursor::pos();
    for (int i = 0; i < qtScreens.size(); ++i)
        if (qtScreens[i]->geometry().contains(pointer)) return all[static_cast<std::size_t>(i)];
    return all.front();
}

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

void LinuxWorkspace::postDistributedNotification(const std::string& name) {
    auto signal = QDBusMessage::createSignal(kNotificationPath, kNotificationInterface, kNotificationSignal);
    signal << QString::fromStdString(name);
    QDBusConnection::sessionBus().send(signal);
}

ObserverToken LinuxWorkspace::observeDistributedNotification(const std::string& name, std::function<void()> handler) {
    d_->connectRelay();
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

#include "LinuxWorkspace.moc"
