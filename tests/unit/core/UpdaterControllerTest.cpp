#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "storedsettings/Settings.h"
#include "core/UpdaterController.h"
#include "support/SimCoreTest.h"

namespace swisky {
namespace {

TEST(ReleaseFeed, ReadsAVersionAndAWebPageOnly) {
    struct Case {
        std::string json;
        std::optional<ReleaseInfo> release;
    };
    const std::vector<Case> cases{
        {R"({"version": "1.2.0", "page": "https://example.org/r/1.2.0"})",
         ReleaseInfo{"1.2.0", "https://example.org/r/1.2.0"}},
        {R"({"version": "2", "page": "http://example.org/", "notes": "x"})", ReleaseInfo{"2", "http://example.org/"}},
        {R"({"version": "1.2.0-beta", "page": "https://example.org/"})", std::nullopt},
        {R"({"version": "1.2.0", "page": "file:///etc/passwd"})", std::nullopt},
        {R"({"version": "1.2.0", "page": "javascript:alert"})", std::nullopt},
        {R"({"version": "1.2.0"})", std::nullopt},
        {R"({"version": 3, "page": "https://example.org/"})", std::nullopt},
        {R"(["1.2.0"])", std::nullopt},
        {"<html>", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseReleaseFeed(c.json), c.release) << c.json;
}

TEST(ReleaseFeed, VersionsCompareByNumberPartByPart) {
    EXPECT_EQ(versionComponents("1.10.2"), (std::vector<int>{1, 10, 2}));
    for (auto bad : {"", "1.", ".1", "1..2", "v1", "1.2a", "-1", "1.-2", "99999999999"})
        EXPECT_EQ(versionComponents(bad), std::nullopt) << bad;
    struct Case {
        std::vector<int> candidate, current;
        bool newer;
    };
    const std::vector<Case> cases{
        {{1, 10}, {1, 9}, true}, {{1, 9}, {1, 10}, false}, {{1, 0, 0}, {1}, false},
        {{1, 0, 1}, {1}, true},  {{2}, {1, 99, 99}, true},  {{1, 2}, {1, 2}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(isNewerVersion(c.candidate, c.current), c.newer);
}

// A one-route HTTP server in the test process.
class FeedServer {
public:
    // endlessChunks: a chunked body that never ends, sent as fast as the client takes it;
    // drip: a chunked body of one byte every 100 ms, never ending.
    enum class Mode { answer, silent, huge, endlessChunks, drip };

    FeedServer() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (auto* socket = server_.nextPendingConnection()) {
                ++requests;
                ++openConnections;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    --openConnections;
                    socket->deleteLater();
                });
            }
        });
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/feed.json"; }

    Mode mode = Mode::answer;
    QByteArray body;
    int status = 200;
    int requests = 0;
    int openConnections = 0;
    qint64 bodyBytesSent = 0;

private:
    void answer(QTcpSocket* socket) {
        if (!socket->readAll().contains("\r\n\r\n") || mode == Mode::silent) return;
        if (mode == Mode::endlessChunks || mode == Mode::drip) return answerChunked(socket);
        QByteArray content = mode == Mode::huge ? QByteArray(1 << 20, 'x') : body;
        socket->write("HTTP/1.1 " + QByteArray::number(status) + " OK\r\nContent-Type: application/json\r\n"
                      "Content-Length: " + QByteArray::number(content.size()) + "\r\nConnection: close\r\n\r\n");
        socket->write(content);
        socket->disconnectFromHost();
    }
    void answerChunked(QTcpSocket* socket) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
        auto chunk = [this, socket](qint64 size) {
            if (socket->state() != QAbstractSocket::ConnectedState) return;
            socket->write(QByteArray::number(size, 16) + "\r\n" + QByteArray(size, ' ') + "\r\n");
            bodyBytesSent += size;
        };
        if (mode == Mode::drip) {
            auto* timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [chunk] { chunk(1); });
            timer->start(100);
            return;
        }
        // Keeps a little queued, so that what was sent is what the client took.
        auto more = [socket, chunk] {
            if (socket->bytesToWrite() < (256 << 10)) chunk(64 << 10);
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }
    QTcpServer server_;
};

class UpdaterControllerTest : public SimCoreTest {
protected:
    void SetUp() override {
        SimCoreTest::SetUp();
        sim->setShortVersionString("1.4.0");
        UserDefaults::standard().set(UpdaterController::kFeedURLKey, server.url());
    }
    void TearDown() override {
        updater.reset();
        SimCoreTest::TearDown();
    }
    void make() {
        updater = std::make_unique<UpdaterController>([this] { return wallClock; });
        QObject::connect(updater.get(), &UpdaterController::checkFinished, [this] { ++finished; });
    }
    // Network replies need Qt's own loop to run, in real time.
    bool waitForChecks(int count) {
        QElapsedTimer timer;
        timer.start();
        while (finished < count && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return finished >= count;
    }
    bool waitUntil(const std::function<bool()>& done, int milliseconds = 10000) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
    void feed(const std::string& version) {
        server.body = QByteArray::fromStdString(R"({"version": ")" + version + R"(", "page": "https://example.org/r"})");
    }
    QString dialogText() const { return updater->dialog() ? updater->dialog()->text() : QString(); }

    FeedServer server;
    std::unique_ptr<UpdaterController> updater;
    double wallClock = 1'000'000'000;
    int finished = 0;
};

TEST_F(UpdaterControllerTest, AskedItSaysUpToDateOrOffersTheNewerReleasePage) {
    make();
    feed("1.4.0");
    updater->checkForUpdates();
    EXPECT_FALSE(updater->canCheckForUpdates);
    ASSERT_TRUE(waitForChecks(1));
    EXPECT_TRUE(updater->canCheckForUpdates);
    EXPECT_EQ(updater->lastResult()->kind, UpdateCheckResult::Kind::upToDate);
    EXPECT_EQ(dialogText(), "Swisky is up to date.");

    feed("1.10.0");
    updater->checkForUpdates();
    ASSERT_TRUE(waitForChecks(2));
    EXPECT_EQ(dialogText(), "Swisky 1.10.0 is available.");
    QAbstractButton* open = nullptr;
    for (auto* button : updater->dialog()->buttons())
        if (button->text() == "Open Release Page") open = button;
    ASSERT_TRUE(open);
    open->click();
    EXPECT_EQ(sim->openedURLs(), std::vector<std::string>{"https://example.org/r"});
}

TEST_F(UpdaterControllerTest, WithoutAFeedUpdatesAreThePackageManagers) {
    UserDefaults::standard().set(UpdaterController::kFeedURLKey, std::string());
    make();
    updater->checkForUpdates();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(updater->lastResult()->kind, UpdateCheckResult::Kind::noFeed);
    EXPECT_EQ(dialogText(), "Swisky's updates come from your package manager.");
    EXPECT_EQ(server.requests, 0);
}

TEST_F(UpdaterControllerTest, FailuresAreToldNeverTaken) {
    struct Case {
        FeedServer::Mode mode;
        int status;
        QByteArray body;
        std::string reason;
    };
    const std::vector<Case> cases{
        {FeedServer::Mode::silent, 200, "", "The update feed did not answer in time."},
        {FeedServer::Mode::huge, 200, "", "The update feed is too large."},
        {FeedServer::Mode::answer, 200, "<html>", "The update feed does not name a release."},
        {FeedServer::Mode::answer, 404, "", "The update feed could not be read"},
    };
    make();
    updater->setTimeoutMilliseconds(300);
    int count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        server.mode = c.mode;
        server.status = c.status;
        server.body = c.body;
        updater->checkForUpdates();
        ASSERT_TRUE(waitForChecks(++count));
        EXPECT_EQ(updater->lastResult()->kind, UpdateCheckResult::Kind::failed);
        EXPECT_TRUE(updater->lastResult()->reason.starts_with(c.reason));
        EXPECT_EQ(dialogText(), "Swisky could not check for updates.");
    }
}

// A chunked body has no length to refuse up front: what arrives is counted, and the request ends
// past the limit with nothing kept and the connection closed.
TEST_F(UpdaterControllerTest, AChunkedFeedWithoutEndIsCutAtTheLimit) {
    server.mode = FeedServer::Mode::endlessChunks;
    make();
    updater->checkForUpdates();
    ASSERT_TRUE(waitForChecks(1));
    EXPECT_EQ(updater->lastResult()->kind, UpdateCheckResult::Kind::failed);
    EXPECT_EQ(updater->lastResult()->reason, "The update feed is too large.");
    EXPECT_EQ(dialogText(), "Swisky could not check for updates.");
    EXPECT_TRUE(waitUntil([this] { return server.openConnections == 0; }));
    // What the server got rid of sits in socket buffers at most, never in Swisky.
    EXPECT_LT(server.bodyBytesSent, qint64(16) << 20);
    EXPECT_TRUE(updater->canCheckForUpdates);
}

// Each byte comes well within the silence allowed between packets; the check's own deadline ends it.
TEST_F(UpdaterControllerTest, AFeedThatDripsEndsAtTheChecksDeadline) {
    server.mode = FeedServer::Mode::drip;
    make();
    updater->setTimeoutMilliseconds(1000);
    updater->setDeadlineSeconds(20);
    updater->checkForUpdates();
    EXPECT_FALSE(waitUntil([this] { return finished > 0; }, 700));
    EXPECT_GT(server.bodyBytesSent, 0);
    EXPECT_EQ(finished, 0);
    loop->advance(19);
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 0);
    loop->advance(1);
    ASSERT_TRUE(waitForChecks(1));
    EXPECT_EQ(updater->lastResult()->reason, "The update feed did not answer in time.");
    EXPECT_TRUE(waitUntil([this] { return server.openConnections == 0; }));
    EXPECT_TRUE(updater->canCheckForUpdates);
}

TEST_F(UpdaterControllerTest, FeedAddressesOtherThanTheWebAreRefused) {
    UserDefaults::standard().set(UpdaterController::kFeedURLKey, std::string("file:///etc/hostname"));
    make();
    updater->checkForUpdates();
    EXPECT_EQ(updater->lastResult()->kind, UpdateCheckResult::Kind::failed);
}

TEST_F(UpdaterControllerTest, ChecksByItselfOnceADayAndSpeaksOnlyOfNewReleases) {
    feed("1.4.0");
    make();  // never checked before: due at once
    loop->advance(0);
    ASSERT_TRUE(waitForChecks(1));
    EXPECT_EQ(updater->lastResult()->kind, UpdateCheckResult::Kind::upToDate);
    EXPECT_EQ(updater->dialog(), nullptr);  // up to date is not worth a dialog nobody asked for

    feed("1.5");
    wallClock += UpdaterController::kCheckInterval - 1;
    loop->advance(UpdaterController::kCheckInterval - 1);
    EXPECT_EQ(server.requests, 1);
    wallClock += 1;
    loop->advance(1);
    ASSERT_TRUE(waitForChecks(2));
    EXPECT_EQ(dialogText(), "Swisky 1.5 is available.");

    // A new run the next morning waits for the rest of the day since the last check.
    updater.reset();
    wallClock += 3600;
    make();
    loop->advance(UpdaterController::kCheckInterval - 3601);
    EXPECT_EQ(server.requests, 2);
    loop->advance(1);
    ASSERT_TRUE(waitForChecks(3));
    EXPECT_EQ(server.requests, 3);
}

TEST_F(UpdaterControllerTest, SwitchedOffItDoesNotCheckByItself) {
    Settings::automaticallyChecksForUpdates().set(false);
    feed("9.0");
    make();
    loop->advance(UpdaterController::kCheckInterval * 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests, 0);
}

}  // namespace
}  // namespace swisky
