#include "platform/LaunchAtLogin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/Setting.h"

namespace swisky::LaunchAtLogin {

namespace {

QString configHome() {
    const QString fromEnvironment = qEnvironmentVariable("XDG_CONFIG_HOME");
    // XDG base directories ignore relative paths.
    if (!fromEnvironment.isEmpty() && QDir::isAbsolutePath(fromEnvironment)) return fromEnvironment;
    return QDir::homePath() + QStringLiteral("/.config");
}

// Quoted as desktop entries want an Exec argument.
std::string quotedExecArgument(const std::string& argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        // A lone % would start a field code.
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // The whole value is then a string value, whose own escape for a backslash is doubled.
    std::string escaped;
    for (char c : quoted) {
        if (c == '\\') escaped += "\\\\";
        else if (c == '\n') escaped += "\\n";
        else escaped += c;
    }
    return escaped;
}

bool entrySwitchedOff(const QByteArray& text) {
    for (const QByteArray& rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false") return true;
    }
    return false;
}

}  // namespace

std::string autostartEntryPath() {
    return (configHome() + QStringLiteral("/autostart/swisky.desktop")).toStdString();
}

std::string autostartEntryText(const std::string& executablePath) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Swisky\n"
           "Comment=Reach any visible control with the keyboard\n"
           "Exec=" + quotedExecArgument(executablePath) + "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool isEnabled() {
    QFile entry(QString::fromStdString(autostartEntryPath()));
    if (!entry.open(QIODevice::ReadOnly)) return false;
    // An entry is a few hundred bytes; a huge file is not ours to read whole.
    return !entrySwitchedOff(entry.read(64 * 1024));
}

bool setEnabled(bool enabled) {
    const QString path = QString::fromStdString(autostartEntryPath());
    if (!enabled) {
        if (QFileInfo::exists(path)) QFile::remove(path);
        return !isEnabled();
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const std::string executable = QCoreApplication::applicationFilePath().toStdString();
    file.write(QByteArray::fromStdString(autostartEntryText(executable)));
    return file.commit() && isEnabled();
}

void migrateIfNeeded() {
    Setting<bool> migrated(kMigrationFlagKey, false);
    if (migrated.get()) return;
    migrated = true;
}

}  // namespace swisky::LaunchAtLogin
