#pragma once

// A real application the desktop tests start, shared by the tests and the benchmarks. Header-only, so
// both can use it without a library.

#include <sys/types.h>

#include <utility>
#include <vector>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace swisky::desktop {

// Asks the process to quit, and kills it when it has not within five seconds.
inline void stopProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}

// An application started with its output kept out of the test log (real applications talk a lot on a
// bare desktop); asked to quit, then killed, when destroyed.
class ApplicationProcess {
public:
    ApplicationProcess() = default;
    ApplicationProcess(const ApplicationProcess&) = delete;
    ApplicationProcess& operator=(const ApplicationProcess&) = delete;
    ~ApplicationProcess() { stop(); }

    // Starts the program with these variables added to our environment; false when it does not start.
    bool start(const QString& program, const QStringList& arguments,
               const std::vector<std::pair<QString, QString>>& environment = {}) {
        if (!environment.empty()) {
            auto variables = QProcessEnvironment::systemEnvironment();
            for (const auto& [name, value] : environment) variables.insert(name, value);
            process_.setProcessEnvironment(variables);
        }
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(program, arguments);
        return process_.waitForStarted(10000);
    }

    pid_t pid() const { return static_cast<pid_t>(process_.processId()); }
    bool isRunning() const { return process_.state() == QProcess::Running; }

    void stop() { stopProcess(process_); }

private:
    QProcess process_;
};

}  // namespace swisky::desktop
