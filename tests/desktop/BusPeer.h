#pragma once

// One of the tests' own applications on the accessibility bus (a Python script in tests/desktop)
// that prints its bus name once it is there. Killed when the test ends.

#include <string>

#include <QProcess>
#include <QString>
#include <QStringList>

#include "DesktopTestSupport.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/atspi/AtspiElement.h"

namespace swisky::desktop {

class BusPeer {
public:
    // The peer's bus name; empty when it did not come up within a minute.
    std::string start(const QString& script, const QStringList& arguments) {
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.setReadChannel(QProcess::StandardOutput);
        process_.start("/usr/bin/python3", QStringList{QString(SWISKY_DESKTOP_DIR) + "/" + script} + arguments);
        if (!process_.waitForStarted(5000) || !waitUntil([&] { return process_.canReadLine(); }, 60s)) return {};
        return process_.readLine().trimmed().toStdString();
    }

    pid_t pid() const { return static_cast<pid_t>(process_.processId()); }

    // The peer's one window, read once so that the backend knows it as a window; null when that
    // read fails.
    static AXUIElementRef knownWindow(AtspiAccessibility& ax, const std::string& bus) {
        auto window = AtspiElement::make({bus, "/org/a11y/atspi/accessible/window"});
        Value parent;
        if (ax.copyAttributeValue(window, "AXParent", parent) != kAXErrorSuccess) return nullptr;
        return window;
    }

    ~BusPeer() {
        process_.kill();
        process_.waitForFinished(3000);
    }

private:
    QProcess process_;
};

}  // namespace swisky::desktop
