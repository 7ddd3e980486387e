#pragma once

// A real application the desktop tests start, shared by the tests and the benchmarks. Header-only, so
// both can use it without a library.

#include <signal.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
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

// The state letter and parent of a process, from /proc; absent when it is gone.
struct ProcessStatus {
    char state;
    pid_t parent;
};
inline std::optional<ProcessStatus> statusOf(const std::filesystem::path& procEntry) {
    std::ifstream stat(procEntry / "stat");
    std::string line;
    if (!std::getline(stat, line)) return std::nullopt;
    // "pid (name) state ppid ...": the name may hold spaces and parentheses.
    const auto afterName = line.rfind(')');
    ProcessStatus status{};
    if (afterName == std::string::npos ||
        std::sscanf(line.c_str() + afterName + 1, " %c %d", &status.state, &status.parent) != 2)
        return std::nullopt;
    return status;
}

// The processes below `pid` (its children, theirs, ...), as /proc shows them now.
inline std::vector<pid_t> descendantsOf(pid_t pid) {
    std::multimap<pid_t, pid_t> childrenOf;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const auto name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (auto status = statusOf(entry.path())) childrenOf.emplace(status->parent, std::stoi(name));
    }
    std::vector<pid_t> found;
    pid_t parent = pid;
    for (std::size_t next = 0;; parent = found[next++]) {
        auto [first, last] = childrenOf.equal_range(parent);
        for (auto it = first; it != last; ++it) found.push_back(it->second);
        if (next >= found.size()) break;
    }
    return found;
}

// Still there, and not merely a zombie waiting to be reaped.
inline bool isAlive(pid_t pid) {
    auto status = statusOf("/proc/" + std::to_string(pid));
    return status && status->state != 'Z';
}

// Waits up to five seconds for the processes to end, then kills those still there.
inline void awaitExit(const std::vector<pid_t>& pids) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto anyAlive = [&] { return std::any_of(pids.begin(), pids.end(), isAlive); };
    while (anyAlive() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (pid_t pid : pids)
        if (isAlive(pid)) ::kill(pid, SIGKILL);
}

// An application started with its output kept out of the test log (real applications talk a lot on a
// bare desktop); asked to quit, then killed, when destroyed. The processes it started end with it: a
// browser's helpers otherwise go on writing into its profile while the profile is removed.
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

    void stop() {
        if (process_.state() == QProcess::NotRunning) return;
        auto helpers = descendantsOf(pid());
        stopProcess(process_);
        awaitExit(helpers);
    }

private:
    QProcess process_;
};

}  // namespace swisky::desktop
