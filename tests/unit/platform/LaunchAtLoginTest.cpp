#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/LaunchAtLogin.h"
#include "foundation/Setting.h"
#include "foundation/UserDefaults.h"
#include "settings/GeneralPane.h"
#include "support/SimTest.h"

namespace swisky {
namespace {

// Each test gets its own configuration directory (and a sim desktop for the settings pane).
class LaunchAtLoginTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        ASSERT_TRUE(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
    }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    QString entryPath() const { return config.path() + "/autostart/swisky.desktop"; }
    void writeEntry(const QByteArray& text) {
        QDir().mkpath(config.path() + "/autostart");
        QFile file(entryPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir config;
};

TEST_F(LaunchAtLoginTest, SwitchingOnWritesTheEntryAndOffRemovesIt) {
    EXPECT_FALSE(LaunchAtLogin::isEnabled());
    EXPECT_EQ(LaunchAtLogin::autostartEntryPath(), entryPath().toStdString());
    ASSERT_TRUE(LaunchAtLogin::setEnabled(true));
    EXPECT_TRUE(LaunchAtLogin::isEnabled());
    QFile file(entryPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("Type=Application\n"));
    EXPECT_TRUE(text.contains("Exec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\"\n"));
    ASSERT_TRUE(LaunchAtLogin::setEnabled(false));
    EXPECT_FALSE(QFile::exists(entryPath()));
    EXPECT_FALSE(LaunchAtLogin::isEnabled());
    EXPECT_TRUE(LaunchAtLogin::setEnabled(false));
}

// A link at the entry's path (a dotfiles checkout, a link planted by someone else) is replaced by a
// file of its own, on and off: the file it points at is never written or removed.
TEST_F(LaunchAtLoginTest, ALinkAtTheEntrysPathIsReplacedAndItsTargetLeftAlone) {
    const QString target = config.path() + "/precious.txt";
    const QByteArray precious = "not an autostart entry\n";
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(precious);
    }
    auto targetText = [&] {
        QFile file(target);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(gone)");
    };
    QDir().mkpath(config.path() + "/autostart");
    ASSERT_TRUE(QFile::link(target, entryPath()));

    ASSERT_TRUE(LaunchAtLogin::setEnabled(true));
    EXPECT_EQ(targetText(), precious);
    EXPECT_FALSE(QFileInfo(entryPath()).isSymLink());
    EXPECT_TRUE(LaunchAtLogin::isEnabled());

    ASSERT_TRUE(QFile::remove(entryPath()));
    ASSERT_TRUE(QFile::link(target, entryPath()));
    ASSERT_TRUE(LaunchAtLogin::setEnabled(false));
    EXPECT_EQ(targetText(), precious);
    EXPECT_FALSE(QFileInfo::exists(entryPath()));
    EXPECT_EQ(QDir(config.path() + "/autostart").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{}) << "no temporary file left behind";
}

TEST_F(LaunchAtLoginTest, AnEntrySwitchedOffByTheDesktopCountsAsOff) {
    for (const char* off : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
        writeEntry(QByteArray("[Desktop Entry]\nType=Application\nExec=swisky\n") + off + "\n");
        EXPECT_FALSE(LaunchAtLogin::isEnabled()) << off;
        ASSERT_TRUE(LaunchAtLogin::setEnabled(true));
        EXPECT_TRUE(LaunchAtLogin::isEnabled()) << off;
    }
}

// A named pipe at the entry's path is no entry: reading it would wait for a writer for good (on the
// main thread, where the General pane reads it). Switching on replaces it with an entry.
TEST_F(LaunchAtLoginTest, ANamedPipeAtTheEntrysPathIsNotReadAndCountsAsOff) {
    QDir().mkpath(config.path() + "/autostart");
    const std::string pipe = entryPath().toStdString();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto enabled = std::async(std::launch::async, [] { return LaunchAtLogin::isEnabled(); });
    if (enabled.wait_for(std::chrono::seconds(1)) != std::future_status::ready) {
        ADD_FAILURE() << "the read waits on the pipe";
        int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);  // lets the read go
        if (writer >= 0) ::close(writer);
    }
    EXPECT_FALSE(enabled.get());
    ASSERT_TRUE(LaunchAtLogin::setEnabled(true));
    EXPECT_TRUE(QFileInfo(entryPath()).isFile());
}

TEST_F(LaunchAtLoginTest, ARelativeConfigHomeIsIgnored) {
    qputenv("XDG_CONFIG_HOME", "relative/dir");
    EXPECT_EQ(LaunchAtLogin::autostartEntryPath(), (QDir::homePath() + "/.config/autostart/swisky.desktop").toStdString());
}

TEST_F(LaunchAtLoginTest, TheExecutablePathIsQuotedSoThatNoPartOfItIsRunOrExpanded) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/usr/bin/swisky", "Exec=\"/usr/bin/swisky\"\n"},
        {"/opt/my apps/swisky", "Exec=\"/opt/my apps/swisky\"\n"},
        {"/tmp/$(rm -rf ~)/`x`/swisky", "Exec=\"/tmp/\\\\$(rm -rf ~)/\\\\`x\\\\`/swisky\"\n"},
        {"/tmp/100%/a\"b\\c", "Exec=\"/tmp/100%%/a\\\\\"b\\\\\\\\c\"\n"},
        {"/tmp/a\nb", "Exec=\"/tmp/a\\nb\"\n"},
    };
    for (const auto& [path, exec] : cases) {
        auto text = LaunchAtLogin::autostartEntryText(path);
        EXPECT_NE(text.find(exec), std::string::npos) << path << "\n" << text;
    }
}

TEST_F(LaunchAtLoginTest, TheToggleShowsTheRealStateAndSwitchesTheEntry) {
    writeEntry("[Desktop Entry]\nType=Application\nExec=swisky\n");
    GeneralPane pane;
    EXPECT_TRUE(pane.launchAtLoginToggle()->isChecked());
    pane.launchAtLoginToggle()->click();
    EXPECT_FALSE(QFile::exists(entryPath()));
    EXPECT_FALSE(pane.launchAtLoginToggle()->isChecked());
    pane.launchAtLoginToggle()->click();
    EXPECT_TRUE(LaunchAtLogin::isEnabled());
    EXPECT_TRUE(pane.launchAtLoginToggle()->isChecked());
}

TEST_F(LaunchAtLoginTest, WhenTheEntryCannotBeWrittenTheToggleStaysOff) {
    // A file where the autostart directory should be.
    QFile blocker(config.path() + "/autostart");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    GeneralPane pane;
    pane.launchAtLoginToggle()->click();
    EXPECT_FALSE(pane.launchAtLoginToggle()->isChecked());
}

TEST_F(LaunchAtLoginTest, MigrationSetsItsFlagOnceAndTouchesNothingElse) {
    Setting<bool> flag(LaunchAtLogin::kMigrationFlagKey, false);
    LaunchAtLogin::migrateIfNeeded();
    EXPECT_TRUE(flag.get());
    LaunchAtLogin::migrateIfNeeded();
    EXPECT_TRUE(flag.get());
    EXPECT_FALSE(QFile::exists(entryPath()));
}

}  // namespace
}  // namespace swisky
