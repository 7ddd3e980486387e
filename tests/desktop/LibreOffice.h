#pragma once

// A LibreOffice (its GTK 3 build) of the desktop tests, on a document of its own in a fresh profile.
// Header-only, like ApplicationProcess.h.

#include <signal.h>
#include <sys/types.h>

#include <functional>
#include <string>

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "ApplicationProcess.h"
#include "DesktopTestSupport.h"
#include "platform/Workspace.h"

namespace swisky::desktop {

class LibreOffice {
public:
    // The office process proper; the soffice we started is stopped after it, with process_.
    ~LibreOffice() {
        if (isRunning()) {
            ::kill(officePid_, SIGTERM);
            waitUntil([this] { return !isRunning(); }, 5s);
        }
    }

    static bool isInstalled() { return !QStandardPaths::findExecutable("soffice").isEmpty(); }
    // The office process proper, which soffice starts as a child: the one whose window shows the document.
    pid_t pid() const { return officePid_; }
    bool isRunning() const { return officePid_ > 0 && ::kill(officePid_, 0) == 0; }

    // Opens the document that `write` writes to the file of that name, with the module ("--writer",
    // "--calc"). A fresh profile, no start centre, no recovery questions; the process stays the one that
    // shows the window (no hand-over to a running instance).
    bool start(const std::string& module, const std::string& fileName, const std::function<void(const std::string&)>& write) {
        if (!directory_.isValid()) return false;
        fileName_ = fileName;
        auto document = directory_.filePath(QString::fromStdString(fileName)).toStdString();
        write(document);
        auto profile = QUrl::fromLocalFile(directory_.filePath("profile")).toString();
        return process_.start("soffice",
                              {"-env:UserInstallation=" + profile, "--norestore", "--nologo", "--nodefault",
                               "--nolockcheck", QString::fromStdString(module), QString::fromStdString(document)},
                              {{"SAL_USE_VCLPLUGIN", "gtk3"}});
    }

    bool isFrontmostWithItsDocument() {
        auto frontmost = NSWorkspace::frontmostApplication();
        if (!frontmost || activeWindowTitle().find(fileName_) == std::string::npos) return false;
        officePid_ = frontmost->processIdentifier;
        return true;
    }

private:
    QTemporaryDir directory_;
    ApplicationProcess process_;
    std::string fileName_;
    pid_t officePid_ = -1;
};

}  // namespace swisky::desktop
