#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <memory>

#include "DesktopTestSupport.h"
#include "SwiskyConfig.h"
#include "X11Grabs.h"
#include "platform/Workspace.h"

// Requests from other processes: second swiskys on the command line and callers on the session bus,
// many at once, with a display or without; and the X server going away under a running Swisky.
namespace swisky::desktop {
namespace {

constexpr const char* kService = "app.swisky.Swisky";
constexpr auto kStartTime = 15s;

bool swiskyOwnsItsName() {
    auto* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(kService).value();
}

QDBusMessage openURLsCall(const QString& url) {
    auto call = QDBusMessage::createMethodCall(kService, "/app/swisky/Application", "app.swisky.Application",
                                               "OpenURLs");
    call << QStringList{url};
    return call;
}

// Resident memory of a process, in KiB; 0 when it cannot be read.
long residentKiB(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// What a second swisky said and how it ended.
struct Outcome {
    int code = -1;  // -1: crashed or hung
    QString errors;
};

Outcome finishedOutcome(QProcess& process) {
    Outcome outcome;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        outcome.code = process.exitCode();
    }
    outcome.errors = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

// A Swisky started as a process of its own, with fresh settings, on the desktop that DISPLAY names.
class SwiskyProcess {
public:
    explicit SwiskyProcess(const QString& display = qEnvironmentVariable("DISPLAY")) {
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", config.path());
        writeSettingsAfterAFirstStart(config.path());
        environment.insert("DISPLAY", display);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~SwiskyProcess() {
        if (process.state() == QProcess::NotRunning) return;
        process.terminate();
        if (!process.waitForFinished(3000)) process.kill();
        process.waitForFinished(3000);
    }
    // Started and up on the session bus.
    bool start() {
        process.start(SWISKY_EXECUTABLE, {});
        return process.waitForStarted(5000) && waitUntil(swiskyOwnsItsName, kStartTime);
    }
    bool runs() const { return process.state() == QProcess::Running; }
    qint64 pid() const { return process.processId(); }

    // A second swisky with these arguments, started now; DISPLAY as given (empty: unset).
    std::unique_ptr<QProcess> second(const QStringList& arguments, std::optional<QString> display = std::nullopt) {
        auto other = std::make_unique<QProcess>();
        auto variables = environment;
        if (display) variables.insert("DISPLAY", *display);
        if (display && display->isEmpty()) variables.remove("DISPLAY");
        other->setProcessEnvironment(variables);
        other->start(SWISKY_EXECUTABLE, arguments);
        return other;
    }

    QTemporaryDir config;
    QProcessEnvironment environment;
    QProcess process;
};

// Counts The Input's openings of whichever Swisky runs, from the moment it is made, and follows
// whether it is shown.
class Appearances {
public:
    Appearances()
        : appeared_(DistributedNotificationCenter::observe("SwiskyInputDidAppear", [this] { ++count, shown = true; })),
          disappeared_(DistributedNotificationCenter::observe("SwiskyInputDidDisappear", [this] { shown = false; })) {}
    ~Appearances() {
        DistributedNotificationCenter::removeObserver(appeared_);
        DistributedNotificationCenter::removeObserver(disappeared_);
    }
    int count = 0;
    bool shown = false;

    // Closes The Input by URL and waits until it has gone.
    bool close() {
        QCoreApplication::processEvents();  // what was already said about it first
        QDBusConnection::sessionBus().send(openURLsCall("swisky://closeTheInput"));
        return waitUntil([this] { return !shown; }, kAnswerTime);
    }

private:
    ObserverToken appeared_;
    ObserverToken disappeared_;
};

// Started and its shortcut taken: the core runs and carries out URLs; the sample application is in
// front, so that each opening reads it.
bool startFully(SwiskyProcess& swisky) {
    return SampleApp::shared().activate() && swisky.start() &&
           waitUntil([] { return !anotherClientCanGrabCtrlShiftSpace(); }, kStartTime) && SampleApp::shared().activate();
}

// Opening once, so that what the first opening makes for good is counted before a measurement.
bool openAndCloseOnce(SwiskyProcess& swisky, Appearances& appearances) {
    int before = appearances.count;
    auto bus = QDBusConnection::sessionBus();
    if (!bus.send(openURLsCall("swisky://openTheInput?with=save"))) return false;
    if (!waitUntil([&] { return appearances.count > before; }, kAnswerTime)) return false;
    runEventsFor(1s);  // the gathering is back
    return appearances.close() && swisky.runs();
}

// With no display to open, swisky says so in one line and ends with 1; usage errors stay 2; a
// Swisky that runs still takes a URL from a second swisky that has no display.
TEST(SwiskyInstanceDesktopTest, CommandLineAnswersWithAndWithoutADisplay) {
    ASSERT_FALSE(swiskyOwnsItsName()) << "another test's Swisky is still running";
    struct Case {
        QStringList arguments;
        QString display;  // empty: DISPLAY unset; ":87" names no server
        int code;
        QString says;
    };
    const Case alone[] = {
        {{}, "", 1, "swisky: no X11 display could be opened (DISPLAY is not set)"},
        {{}, ":87", 1, "swisky: no X11 display could be opened at DISPLAY=:87"},
        {{"swisky://openTheInput?with=save"}, ":87", 1, "swisky: no X11 display could be opened at DISPLAY=:87"},
        {{"--bogus"}, ":87", 2, "swisky: unknown option --bogus"},
        {{"notaurl"}, ":87", 2, "swisky: "},
    };
    SwiskyProcess none;  // never started: only its environment
    for (const auto& c : alone) {
        SCOPED_TRACE((c.display + " " + c.arguments.join(' ')).toStdString());
        auto second = none.second(c.arguments, c.display);
        ASSERT_TRUE(second->waitForFinished(10000));
        auto outcome = finishedOutcome(*second);
        EXPECT_EQ(outcome.code, c.code) << outcome.errors.toStdString();
        EXPECT_TRUE(outcome.errors.startsWith(c.says)) << outcome.errors.toStdString();
        if (c.code == 1) {
            EXPECT_EQ(outcome.errors.count(QChar(10)), 1) << outcome.errors.toStdString();
        }
    }

    SwiskyProcess swisky;
    ASSERT_TRUE(startFully(swisky));
    Appearances appearances;
    auto second = swisky.second({"swisky://openTheInput?with=save"}, ":87");
    ASSERT_TRUE(second->waitForFinished(10000));
    auto outcome = finishedOutcome(*second);
    EXPECT_EQ(outcome.code, 0) << outcome.errors.toStdString();
    EXPECT_TRUE(waitUntil([&] { return appearances.count == 1; }, kAnswerTime)) << "the URL was not carried out";
}

// Another program holds Swisky's name and answers with a value: its answer is not Swisky taking the
// request, so swisky says so in one line and ends with 1, for a URL and for a reopen alike.
TEST(SwiskyInstanceDesktopTest, AnAnswerThatIsNotSwiskysIsNoSuccess) {
    ASSERT_FALSE(swiskyOwnsItsName()) << "another test's Swisky is still running";
    QProcess impostor;
    impostor.start("/usr/bin/python3", {QString(SWISKY_DESKTOP_DIR) + "/impostor_peer.py"});
    ASSERT_TRUE(impostor.waitForStarted(5000));
    ASSERT_TRUE(waitUntil(swiskyOwnsItsName, 10s)) << "the impostor did not take the name";
    SwiskyProcess none;  // never started: only its environment
    for (const QStringList& arguments : {QStringList{"swisky://openTheInput?with=save"}, QStringList{}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        auto second = none.second(arguments);
        ASSERT_TRUE(second->waitForFinished(10000));
        auto outcome = finishedOutcome(*second);
        EXPECT_EQ(outcome.code, 1) << outcome.errors.toStdString();
        EXPECT_TRUE(outcome.errors.startsWith("swisky: the request was not taken by the owner of app.swisky.Swisky"))
            << outcome.errors.toStdString();
        EXPECT_TRUE(outcome.errors.contains("answered with arguments of signature")) << outcome.errors.toStdString();
        EXPECT_EQ(outcome.errors.count(QChar(10)), 1) << outcome.errors.toStdString();
    }
    impostor.terminate();
    impostor.waitForFinished(3000);
    EXPECT_TRUE(waitUntil([] { return !swiskyOwnsItsName(); }, 5s));
}

// Many second swiskys at once: each hands its URL over or says why not, and the running Swisky
// carries on answering.
TEST(SwiskyInstanceDesktopTest, TwoHundredForwardersAtOnceAreAllAnswered) {
    SwiskyProcess swisky;
    ASSERT_TRUE(startFully(swisky));
    Appearances appearances;
    std::vector<std::unique_ptr<QProcess>> forwarders;
    for (int i = 0; i < 200; ++i)
        forwarders.push_back(swisky.second({i % 2 ? "swisky://closeTheInput" : "swisky://openTheInput?with=save"}));
    int delivered = 0;
    for (auto& forwarder : forwarders) {
        forwarder->waitForFinished(20000);
        auto outcome = finishedOutcome(*forwarder);
        EXPECT_TRUE(outcome.code == 0 || (outcome.code == 1 && outcome.errors.startsWith("swisky: ")))
            << outcome.code << " " << outcome.errors.toStdString();
        delivered += outcome.code == 0;
    }
    EXPECT_EQ(delivered, 200);
    // How many openings are carried out depends on how the requests fall: those that arrive while
    // Swisky is busy are coalesced, so an opening followed by a closing may leave nothing to do.
    runEventsFor(1s);
    std::cout << appearances.count << " openings carried out\n";
    ASSERT_TRUE(swisky.runs());

    // Swisky carries on: the next requests are carried out.
    ASSERT_TRUE(appearances.close()) << "The Input did not close";
    int before = appearances.count;
    QDBusConnection::sessionBus().send(openURLsCall("swisky://openTheInput?with=save"));
    EXPECT_TRUE(waitUntil([&] { return appearances.count > before; }, 2s)) << "Swisky stopped carrying out URLs";
}

// 1,000 calls a second for 5 s, with long texts among them: Swisky answers at once afterwards, carries
// out the next request, and keeps no more memory than before.
TEST(SwiskyInstanceDesktopTest, ABurstOfBusCallsLeavesSwiskyAnsweringAndItsMemoryAsBefore) {
    SwiskyProcess swisky;
    ASSERT_TRUE(startFully(swisky));
    Appearances appearances;
    ASSERT_TRUE(openAndCloseOnce(swisky, appearances));
    const long before = residentKiB(swisky.pid());

    QString words, emoji;
    for (int i = 0; i < 5000; ++i) words += "a%20";
    for (int i = 0; i < 600; ++i) emoji += "%F0%9F%91%A9%E2%80%8D%F0%9F%92%BB";
    const QString urls[] = {
        "swisky://toggleTheInput?with=" + words, "swisky://openTheInput?with=save", "swisky://closeTheInput",
        "swisky://openTheInput?with=" + emoji,   "swisky://toggleTheInput",
    };
    auto bus = QDBusConnection::sessionBus();
    int sent = 0;
    QElapsedTimer clock;
    clock.start();
    for (int tick = 1; tick <= 100; ++tick) {
        for (int i = 0; i < 50; ++i) sent += bus.send(openURLsCall(urls[(sent + i) % std::size(urls)]));
        while (clock.elapsed() < tick * 50) runEventsFor(5ms);
    }
    EXPECT_EQ(sent, 5000);

    QElapsedTimer answer;
    answer.start();
    auto ping = QDBusMessage::createMethodCall(kService, "/", "org.freedesktop.DBus.Peer", "Ping");
    // Waited for longer than allowed, so that a slow answer is measured, not just refused.
    auto reply = bus.call(ping, QDBus::Block, 60000);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_LT(answer.elapsed(), 1000);
    std::cout << "ping answered " << answer.elapsed() << " ms after the burst\n";

    // The main thread is back: a close and an open are carried out.
    answer.restart();
    ASSERT_TRUE(appearances.close()) << "no closing after the burst";
    const auto closing = answer.elapsed();
    const int appeared = appearances.count;
    answer.restart();
    bus.send(openURLsCall("swisky://openTheInput?with=save"));
    EXPECT_TRUE(waitUntil([&] { return appearances.count > appeared; }, 2s)) << "no opening after the burst";
    std::cout << "an opening came " << closing + answer.elapsed() << " ms after the burst\n";
    ASSERT_TRUE(appearances.close());
    runEventsFor(1500ms);  // the opening's gathering ends by its deadline
    const long after = residentKiB(swisky.pid());
    std::cout << "resident memory " << before / 1024 << " MB before the burst, " << after / 1024 << " MB after\n";
    EXPECT_LT(after - before, 20 * 1024);
    EXPECT_TRUE(swisky.runs());
}

// A private X server for one Swisky, killed under it.
class DisposableXServer {
public:
    // Xvfb picks a free display number and writes it to the pipe once it accepts connections.
    bool start() {
        int pipe[2];
        if (::pipe(pipe) != 0) return false;
        server.start("Xvfb", {"-displayfd", QString::number(pipe[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        ::close(pipe[1]);
        std::string number;
        pollfd readable{pipe[0], POLLIN, 0};
        char buffer[16];
        while (number.find('\n') == std::string::npos && ::poll(&readable, 1, 5000) == 1) {
            auto count = ::read(pipe[0], buffer, sizeof buffer);
            if (count <= 0) break;
            number.append(buffer, static_cast<std::size_t>(count));
        }
        ::close(pipe[0]);
        display = ":" + QString::fromStdString(number).trimmed();
        return number.find('\n') != std::string::npos;
    }
    void kill() {
        server.kill();
        server.waitForFinished(3000);
    }
    ~DisposableXServer() {
        if (server.state() != QProcess::NotRunning) kill();
    }
    QProcess server;
    QString display;
};

// The X server goes away under Swisky: every one of its X connections dies at once. One line, exit
// code 1 and the process gone within a second, every time.
TEST(SwiskyInstanceDesktopTest, TheXServerGoingAwayEndsSwiskyCleanlyEveryTime) {
    if (!runTool("which", {"Xvfb"})) GTEST_SKIP() << "Xvfb is not installed";
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ASSERT_TRUE(waitUntil([] { return !swiskyOwnsItsName(); }, kAnswerTime)) << "the last Swisky kept its name";
        DisposableXServer server;
        ASSERT_TRUE(server.start());
        SwiskyProcess swisky(server.display);
        swisky.process.setProcessChannelMode(QProcess::SeparateChannels);
        ASSERT_TRUE(swisky.start());
        runEventsFor(std::chrono::milliseconds(300 + 150 * run));  // at a different point of its start each time
        // Every other time with The Input open: its keyboard grab held and its windows mapped.
        if (run % 2) QDBusConnection::sessionBus().send(openURLsCall("swisky://openTheInput?with=save"));
        runEventsFor(100ms);
        server.kill();
        QElapsedTimer gone;
        gone.start();
        ASSERT_TRUE(swisky.process.waitForFinished(1000)) << "Swisky hung once the X server was gone";
        auto outcome = finishedOutcome(swisky.process);
        std::cout << "run " << run << ": gone after " << gone.elapsed() << " ms\n";
        EXPECT_EQ(outcome.code, 1) << outcome.errors.toStdString();
        EXPECT_EQ(outcome.errors.count("the X11 display went away"), 1) << outcome.errors.toStdString();
        EXPECT_FALSE(outcome.errors.contains("Sanitizer")) << outcome.errors.toStdString();
    }
}

}  // namespace
}  // namespace swisky::desktop
