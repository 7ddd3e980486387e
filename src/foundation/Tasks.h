#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace swisky {

enum class TaskPriority { high, normal, low };

// A unit of work on the thread pool. Cancelling only marks it; the work checks isCancelled.
class TaskHandle {
public:
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }
    bool isFinished() const;
    // Blocks until the work has run. Never called on the main thread by Swisky itself; for tests and tools.
    void wait() const;

private:
    friend class ThreadPool;
    void finish();
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable finished_;
    bool done_ = false;
};
using Task = std::shared_ptr<TaskHandle>;

// A fixed pool of worker threads, high-priority work first. Work that throws is reported on stderr
// and counts as finished; it never takes a worker down.
class ThreadPool {
public:
    explicit ThreadPool(unsigned threads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    Task run(TaskPriority priority, std::function<void(const TaskHandle&)> work);

    // For the process's end: queued work is dropped (its tasks cancelled and finished, never run),
    // so is work handed over from now on, and running work is cancelled. Says whether work still
    // runs: a read blocked on an application that does not answer ends only by its timeouts, which
    // quitting does not wait for.
    bool stop();

    static ThreadPool& shared();

private:
    struct Job {
        Task handle;
        std::function<void(const TaskHandle&)> work;
    };
    void workerLoop();
    static void runReportingFailure(const Job& job);
    std::mutex mutex_;
    std::condition_variable available_;
    std::deque<Job> jobs_[3];
    std::vector<std::thread> workers_;
    std::vector<Task> running_;
    bool stopping_ = false;
};

// Runs work on the shared pool.
Task runTask(TaskPriority priority, std::function<void(const TaskHandle&)> work);

// Runs every job concurrently and returns when all have run. The calling thread takes part, so
// nesting inside a pool task can never deadlock on a full pool. When jobs throw, the first exception
// is rethrown once every job has ended.
void runConcurrently(std::vector<std::function<void()>> jobs);

}  // namespace swisky
