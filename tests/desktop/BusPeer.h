#pragma once

// One of the tests' own applications on the accessibility bus (a Python script in tests/desktop)
// that prints its bus name once it is there. Killed when the test ends.

#include <string>

#include <QProcess>
#include <QString>
#include <QStringList>

#include "DesktopTestSupport.h"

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

    ~BusPeer() {
        process_.kill();
        process_.waitForFinished(3000);
    }

private:
    QProcess process_;
};

}  // namespace swisky::desktop
