#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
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

// A fixed pool of worker threads, high-priority work first.
class ThreadPool {
public:
    explicit ThreadPool(unsigned threads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    Task run(TaskPriority priority, std::function<void(const TaskHandle&)> work);

    static ThreadPool& shared();

private:
    struct Job;
    void workerLoop();
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Job>> jobs_[3];
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

// Runs work on the shared pool.
Task runTask(TaskPriority priority, std::function<void(const TaskHandle&)> work);

// Runs every job concurrently and returns when all have run. The calling thread takes part, so
// nesting inside a pool task can never deadlock on a full pool.
void runConcurrently(std::vector<std::function<void()>> jobs);

}  // namespace swisky
