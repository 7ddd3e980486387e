#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include "app/StartAnnouncement.h"

namespace swisky::desktop {

// Fresh settings for a Swisky process, as after its first start: on the test desktop, which has no
// tray, only a first start opens the settings window by itself. `moreMembers` are added to the
// settings' JSON object as they are written (e.g. kFuchsiaTargetsSetting).
inline bool writeSettingsAfterAFirstStart(const QString& configHome, const QByteArray& moreMembers = {}) {
    if (!QDir(configHome).mkpath("swisky")) return false;
    QFile defaults(configHome + "/swisky/defaults.json");
    if (!defaults.open(QIODevice::WriteOnly)) return false;
    QByteArray json = QByteArray("{\"") + kSettingsOpenedWithoutTrayHostKey + "\": true";
    if (!moreMembers.isEmpty()) json += ", " + moreMembers;
    return defaults.write(json + "}") > 0;
}

}  // namespace swisky::desktop
