#include "foundation/Tasks.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>
#include <optional>
#include <thread>

namespace swisky {

bool TaskHandle::isFinished() const {
    std::lock_guard lock(mutex_);
    return done_;
}

void TaskHandle::wait() const {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return done_; });
}

void TaskHandle::finish() {
    {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    finished_.notify_all();
}

ThreadPool::ThreadPool(unsigned threads) {
    for (unsigned i = 0; i < std::max(1u, threads); ++i) workers_.emplace_back([this] { workerLoop(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    available_.notify_all();
    for (auto& worker : workers_) worker.join();
}

Task ThreadPool::run(TaskPriority priority, std::function<void(const TaskHandle&)> work) {
    auto handle = std::make_shared<TaskHandle>();
    bool queued = false;
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            jobs_[static_cast<int>(priority)].push_back(Job{handle, std::move(work)});
            queued = true;
        }
    }
    if (!queued) {  // stopped: the work never runs
        handle->cancel();
        handle->finish();
        return handle;
    }
    available_.notify_one();
    return handle;
}

bool ThreadPool::stop() {
    std::vector<Job> dropped;
    bool working = false;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto& queue : jobs_) {
            dropped.insert(dropped.end(), std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()));
            queue.clear();
        }
        for (auto& task : running_) task->cancel();
        working = !running_.empty();
    }
    available_.notify_all();
    for (auto& job : dropped) {
        job.handle->cancel();
        job.handle->finish();
    }
    return working;
}

void ThreadPool::workerLoop() {
    while (true) {
        std::optional<Job> job;
        {
            std::unique_lock lock(mutex_);
            available_.wait(lock, [&] {
                return stopping_ || !jobs_[0].empty() || !jobs_[1].empty() || !jobs_[2].empty();
            });
            for (auto& queue : jobs_) {
                if (!queue.empty()) {
                    job = std::move(queue.front());
                    queue.pop_front();
                    break;
                }
            }
            if (!job) return;  // stopping with nothing left
            running_.push_back(job->handle);
        }
        runReportingFailure(*job);
        {
            std::lock_guard lock(mutex_);
            running_.erase(std::find(running_.begin(), running_.end(), job->handle));
        }
        job->handle->finish();
    }
}

void ThreadPool::runReportingFailure(const Job& job) {
    try {
        job.work(*job.handle);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "swisky: a background task failed: %s\n", error.what());
    } catch (...) {
        std::fputs("swisky: a background task failed\n", stderr);
    }
}

ThreadPool& ThreadPool::shared() {
    static ThreadPool pool(std::max(4u, std::thread::hardware_concurrency()));
    return pool;
}

Task runTask(TaskPriority priority, std::function<void(const TaskHandle&)> work) {
    return ThreadPool::shared().run(priority, std::move(work));
}

void runConcurrently(std::vector<std::function<void()>> jobs) {
    if (jobs.empty()) return;
    // Jobs are claimed by whoever comes first, the caller or a pool worker. The caller waits only for
    // jobs a worker has claimed (and so is running), never for queued helpers. A job that throws still
    // counts as finished, so the caller never waits for it forever nor leaves while others run.
    struct Shared {
        std::vector<std::function<void()>> jobs;
        std::vector<std::atomic<bool>> claimed;
        std::mutex mutex;
        std::condition_variable finished;
        std::size_t finishedCount = 0;
        std::exception_ptr failure;
        explicit Shared(std::vector<std::function<void()>> j) : jobs(std::move(j)), claimed(jobs.size()) {}
        void runIfUnclaimed(std::size_t i) {
            if (claimed[i].exchange(true)) return;
            std::exception_ptr error;
            try {
                jobs[i]();
            } catch (...) {
                error = std::current_exception();
            }
            {
                std::lock_guard lock(mutex);
                if (error && !failure) failure = error;
                ++finishedCount;
            }
            finished.notify_all();
        }
    };
    auto shared = std::make_shared<Shared>(std::move(jobs));
    for (std::size_t i = 1; i < shared->jobs.size(); ++i)
        runTask(TaskPriority::high, [shared, i](const TaskHandle&) { shared->runIfUnclaimed(i); });
    for (std::size_t i = 0; i < shared->jobs.size(); ++i) shared->runIfUnclaimed(i);
    std::unique_lock lock(shared->mutex);
    shared->finished.wait(lock, [&] { return shared->finishedCount == shared->jobs.size(); });
    if (shared->failure) std::rethrow_exception(shared->failure);
}

}  // namespace swisky
