#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/Workspace.h"

class QSocketNotifier;

namespace swisky {

class X11Connection;

// Tells observers when another application becomes active: watches the root window's active-window
// property on an X connection of its own, from the Qt main loop, once the first observer comes.
// Main thread.
class LinuxActivationWatcher {
public:
    // Answers the application of the active window at the moment.
    using ActiveApplication = std::function<std::optional<NSRunningApplication>()>;

    explicit LinuxActivationWatcher(ActiveApplication activeApplication);
    ~LinuxActivationWatcher();
    LinuxActivationWatcher(const LinuxActivationWatcher&) = delete;
    LinuxActivationWatcher& operator=(const LinuxActivationWatcher&) = delete;

    void addObserver(ObserverToken token, std::function<void(const NSRunningApplication&)> handler);
    void removeObserver(ObserverToken token);
    // Hears of every other change of the active window within the same application, with its process.
    void setWindowChangeHandler(std::function<void(pid_t)> handler);

private:
    void startWatching();
    void onWatcherReadable();

    ActiveApplication activeApplication_;
    std::unique_ptr<X11Connection> watcher_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<ObserverToken, std::function<void(const NSRunningApplication&)>> observers_;
    std::function<void(pid_t)> windowChangeHandler_;
    std::optional<pid_t> lastActivePid_;
};

}  // namespace swisky
