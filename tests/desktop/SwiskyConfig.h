#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include "app/StartAnnouncement.h"

namespace swisky::desktop {

// Fresh settings for a Swisky process, as after its first start: on the test desktop, which has no
// tray, only a first start opens the settings window by itself.
inline bool writeSettingsAfterAFirstStart(const QString& configHome) {
    if (!QDir(configHome).mkpath("swisky")) return false;
    QFile defaults(configHome + "/swisky/defaults.json");
    if (!defaults.open(QIODevice::WriteOnly)) return false;
    return defaults.write(QByteArray("{\"") + kSettingsOpenedWithoutTrayHostKey + "\": true}") > 0;
}

}  // namespace swisky::desktop
