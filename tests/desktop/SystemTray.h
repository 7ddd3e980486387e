#pragma once

#include <QProcess>

#include "ApplicationProcess.h"

namespace swisky::desktop {

// A standalone system tray (an XEmbed host) in the private desktop, for the time of one test.
class SystemTray {
public:
    SystemTray() {
        process_.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "32",
                                  "--SetDockType", "true", "--transparent", "false"});
    }
    ~SystemTray() { stopProcess(process_); }
    SystemTray(const SystemTray&) = delete;
    SystemTray& operator=(const SystemTray&) = delete;

    bool started() { return process_.waitForStarted(3000); }

private:
    QProcess process_;
};

}  // namespace swisky::desktop
