#include "platform/LaunchAtLogin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

#include "foundation/Setting.h"
#include "platform/RegularFile.h"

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

// A file of its own at the path: written beside it and renamed over it, so that a symlink there is
// replaced, never followed to the file it points at (QSaveFile would write through the link).
bool writeEntryFile(const QString& path, const QByteArray& text) {
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open()) return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    if (file.write(text) != text.size() || !file.flush() || ::fsync(file.handle()) != 0) return false;
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    file.setAutoRemove(false);
    return true;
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
    // An entry is a few hundred bytes; a huge file is not ours to read whole, and only a regular file
    // is an entry (a named pipe put there would hold the read for good).
    auto entry = readRegularFile(autostartEntryPath(), 64 * 1024);
    return entry && !entrySwitchedOff(QByteArray::fromStdString(*entry));
}

bool setEnabled(bool enabled) {
    const QString path = QString::fromStdString(autostartEntryPath());
    if (!enabled) {
        if (QFileInfo::exists(path)) QFile::remove(path);
        return !isEnabled();
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    const std::string executable = QCoreApplication::applicationFilePath().toStdString();
    return writeEntryFile(path, QByteArray::fromStdString(autostartEntryText(executable))) && isEnabled();
}

void migrateIfNeeded() {
    Setting<bool> migrated(kMigrationFlagKey, false);
    if (migrated.get()) return;
    migrated = true;
}

}  // namespace swisky::LaunchAtLogin
