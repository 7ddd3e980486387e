#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/RegularFile.h"

namespace swisky {
namespace {

using namespace std::chrono_literals;

// Reads on another thread, so that a read blocked on a pipe fails the test instead of hanging it:
// past the wait, a writer is opened on the pipe to let the read go.
std::optional<std::string> readWithinASecond(const std::string& path, std::size_t limit, bool& blocked) {
    auto read = std::async(std::launch::async, [=] { return readRegularFile(path, limit); });
    blocked = read.wait_for(1s) != std::future_status::ready;
    if (blocked) {
        int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    return read.get();
}

TEST(RegularFileTest, OnlyARegularFileIsReadAndNothingElseHoldsTheRead) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const std::string base = directory.path().toStdString();
    auto write = [&](const std::string& name, const QByteArray& text) {
        QFile file(QString::fromStdString(base + "/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("entry", "[Desktop Entry]\n");
    write("empty", "");
    write("big", QByteArray(100, 'x'));
    ASSERT_EQ(::mkfifo((base + "/pipe").c_str(), 0600), 0);
    ASSERT_TRUE(QFile::link(QString::fromStdString(base + "/entry"), QString::fromStdString(base + "/link")));
    ASSERT_TRUE(QFile::link(QString::fromStdString(base + "/pipe"), QString::fromStdString(base + "/link-to-pipe")));
    ASSERT_TRUE(QDir(directory.path()).mkdir("folder"));

    struct Case {
        std::string path;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {base + "/entry", "[Desktop Entry]\n"},
        {base + "/link", "[Desktop Entry]\n"},   // a link to a regular file is followed
        {base + "/empty", ""},                   // there, and empty
        {base + "/big", std::string(64, 'x')},   // cut at the limit
        {base + "/pipe", std::nullopt},          // a named pipe with no writer
        {base + "/link-to-pipe", std::nullopt},
        {base + "/folder", std::nullopt},
        {"/dev/zero", std::nullopt},             // a device: endless, never read
        {base + "/missing", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        bool blocked = false;
        EXPECT_EQ(readWithinASecond(c.path, 64, blocked), c.expected);
        EXPECT_FALSE(blocked) << "the read waited on what stands at the path";
    }
}

}  // namespace
}  // namespace swisky
