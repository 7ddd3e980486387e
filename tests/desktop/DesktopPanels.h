#pragma once

#include <QProcess>
#include <QTemporaryDir>

#include "ApplicationProcess.h"
#include "DesktopTestSupport.h"
#include "engine/SearchEngine.h"
#include "platform/WindowList.h"

namespace swisky::desktop {

// Whether the window list shows a window on the layer.
inline bool windowListShowsLayer(int layer) {
    auto windows = CGWindowListCopyWindowInfo(kCGWindowListOptionOnScreenOnly | kCGWindowListExcludeDesktopElements, 0);
    return windows && SearchEngine::anyWindowMatches(*windows, "kCGWindowLayer = " + std::to_string(layer));
}

// The desktop's notification daemon (GTK 3) for the time of one test; notify-send shows its popups.
class NotificationDaemon {
public:
    NotificationDaemon() { process_.start("/usr/lib/notification-daemon/notification-daemon", {}); }
    ~NotificationDaemon() { stopProcess(process_); }
    NotificationDaemon(const NotificationDaemon&) = delete;
    NotificationDaemon& operator=(const NotificationDaemon&) = delete;

    bool started() { return process_.waitForStarted(3000); }
    pid_t pid() const { return static_cast<pid_t>(process_.processId()); }

    // A notification that stays until closed; true once its window is listed.
    bool show(const std::string& summary, const std::string& body) {
        // notify-send fails until the daemon has its name on the session bus.
        auto sent = [&] { return runTool("notify-send", {"--expire-time=0", summary, body}).has_value(); };
        return waitUntil(sent, 10s) && waitUntil([] { return windowListShowsLayer(kNotificationWindowLayer); }, 10s);
    }

private:
    QProcess process_;
};

// xfce4-panel with its default layout (a top panel and a dock of launchers at the bottom), in a
// configuration directory of its own, for the time of one test.
class XfcePanel {
public:
    XfcePanel() {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", config_.path());
        process_.setProcessEnvironment(environment);
        process_.start("xfce4-panel", {});
    }
    ~XfcePanel() { stopProcess(process_); }
    XfcePanel(const XfcePanel&) = delete;
    XfcePanel& operator=(const XfcePanel&) = delete;

    // Started, with its bottom dock listed on the Dock's layer where it stays (the panel sizes its
    // windows a few times as its plugins come up; on a loaded machine it can stand a while as an
    // empty 16-px stub before its launchers are in, hence wider than tall).
    bool shown() {
        if (!process_.waitForStarted(5000)) return false;
        std::optional<CGRect> last;
        return waitUntil([&] {
            auto frame = dockFrame();
            bool settled = frame && frame == last && frame->width() > frame->height();
            last = frame;
            if (!settled) runEventsFor(kQuietTime);
            return settled;
        }, 20s);
    }
    pid_t pid() const { return static_cast<pid_t>(process_.processId()); }

    // The largest window listed on the Dock's layer: the bottom panel.
    static std::optional<CGRect> dockFrame() {
        auto windows =
            CGWindowListCopyWindowInfo(kCGWindowListOptionOnScreenOnly | kCGWindowListExcludeDesktopElements, 0);
        if (!windows) return std::nullopt;
        std::optional<CGRect> largest;
        for (const auto& dock : filteredArrayUsingPredicate(*windows, "kCGWindowLayer = " + std::to_string(kCGDockWindowLevel))) {
            auto frame = rectFromWindowBounds(dock.valueForKey(kCGWindowBounds));
            if (frame && (!largest || frame->width() * frame->height() > largest->width() * largest->height()))
                largest = frame;
        }
        return largest;
    }

private:
    QTemporaryDir config_;
    QProcess process_;
};

}  // namespace swisky::desktop
