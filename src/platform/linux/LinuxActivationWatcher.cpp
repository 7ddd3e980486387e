#include "platform/linux/LinuxActivationWatcher.h"

#include <QObject>
#include <QSocketNotifier>

#include "platform/linux/x11/X11Connection.h"

namespace swisky {

LinuxActivationWatcher::LinuxActivationWatcher(ActiveApplication activeApplication)
    : activeApplication_(std::move(activeApplication)), watcher_(X11Connection::open()) {}

LinuxActivationWatcher::~LinuxActivationWatcher() = default;

void LinuxActivationWatcher::addObserver(ObserverToken token,
                                         std::function<void(const NSRunningApplication&)> handler) {
    startWatching();
    observers_.emplace(token, std::move(handler));
}

void LinuxActivationWatcher::removeObserver(ObserverToken token) { observers_.erase(token); }

void LinuxActivationWatcher::setWindowChangeHandler(std::function<void(pid_t)> handler) {
    startWatching();
    windowChangeHandler_ = std::move(handler);
}

void LinuxActivationWatcher::startWatching() {
    if (notifier_ || !watcher_) return;
    watcher_->watchRootProperties();
    lastActivePid_ = activeApplication_() ? std::optional(activeApplication_()->processIdentifier) : std::nullopt;
    notifier_ = std::make_unique<QSocketNotifier>(watcher_->fileDescriptor(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { onWatcherReadable(); });
}

// Called for a change of the active window; observers hear of a change of application only.
void LinuxActivationWatcher::onWatcherReadable() {
    if (!watcher_->takeActiveWindowChanged()) return;
    auto app = activeApplication_();
    std::optional<pid_t> pid = app ? std::optional(app->processIdentifier) : std::nullopt;
    if (pid == lastActivePid_) {
        if (pid && windowChangeHandler_) windowChangeHandler_(*pid);
        return;
    }
    lastActivePid_ = pid;
    if (!app) return;
    auto snapshot = observers_;
    for (auto& [token, handler] : snapshot)
        if (observers_.count(token)) handler(*app);
}

}  // namespace swisky
