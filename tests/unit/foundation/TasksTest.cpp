#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/Tasks.h"

namespace swisky {
namespace {

TEST(Tasks, CancelIsSeenByTheWorkAndWaitReturnsWhenDone) {
    std::atomic<bool> release{false};
    std::atomic<bool> sawCancel{false};
    auto task = runTask(TaskPriority::normal, [&](const TaskHandle& handle) {
        while (!release) std::this_thread::yield();
        sawCancel = handle.isCancelled();
    });
    task->cancel();
    EXPECT_TRUE(task->isCancelled());
    release = true;
    task->wait();
    EXPECT_TRUE(task->isFinished());
    EXPECT_TRUE(sawCancel);
}

TEST(Tasks, RunConcurrentlyRunsEveryJobEvenWhenThePoolIsBusy) {
    // Fill the pool with tasks that each nest a concurrent run: none may deadlock.
    ThreadPool pool(2);
    std::atomic<int> done{0};
    std::vector<Task> tasks;
    for (int i = 0; i < 4; ++i) {
        tasks.push_back(pool.run(TaskPriority::high, [&](const TaskHandle&) {
            std::vector<std::function<void()>> jobs;
            for (int j = 0; j < 5; ++j) jobs.push_back([&] { ++done; });
            runConcurrently(std::move(jobs));
        }));
    }
    for (auto& task : tasks) task->wait();
    EXPECT_EQ(done, 20);
}

TEST(ThreadPool, QueuedWorkRunsHighPriorityFirstAndInOrderWithinAPriority) {
    ThreadPool pool(1);
    std::atomic<bool> release{false};
    auto blocker = pool.run(TaskPriority::normal, [&](const TaskHandle&) {
        while (!release) std::this_thread::yield();
    });
    std::mutex mutex;
    std::vector<std::string> order;
    auto record = [&](std::string name) {
        return [&, name](const TaskHandle&) {
            std::lock_guard lock(mutex);
            order.push_back(name);
        };
    };
    std::vector<Task> tasks{pool.run(TaskPriority::low, record("low")), pool.run(TaskPriority::normal, record("normal 1")),
                            pool.run(TaskPriority::high, record("high")), pool.run(TaskPriority::normal, record("normal 2"))};
    release = true;
    for (auto& task : tasks) task->wait();
    EXPECT_EQ(order, (std::vector<std::string>{"high", "normal 1", "normal 2", "low"}));
}

TEST(ThreadPool, WorkThatThrowsFinishesItsTaskAndLeavesTheWorkerRunning) {
    ThreadPool pool(1);
    auto failing = pool.run(TaskPriority::high, [](const TaskHandle&) { throw std::runtime_error("boom"); });
    std::atomic<bool> ranAfter{false};
    auto next = pool.run(TaskPriority::high, [&](const TaskHandle&) { ranAfter = true; });
    failing->wait();
    next->wait();
    EXPECT_TRUE(failing->isFinished());
    EXPECT_TRUE(ranAfter);
}

// Quitting waits for no work: stopping drops what is queued, and what comes later, without running
// it (whoever waits for it goes on), cancels what runs and says that something still runs.
TEST(ThreadPool, StoppingDropsQueuedWorkCancelsRunningWorkAndSaysWhetherAnyRuns) {
    ThreadPool pool(1);
    std::atomic<bool> started{false}, release{false};
    auto running = pool.run(TaskPriority::high, [&](const TaskHandle&) {
        started = true;
        while (!release) std::this_thread::yield();
    });
    while (!started) std::this_thread::yield();
    std::atomic<int> ran{0};
    auto queued = pool.run(TaskPriority::high, [&](const TaskHandle&) { ++ran; });
    EXPECT_TRUE(pool.stop()) << "the first task still runs";
    auto later = pool.run(TaskPriority::high, [&](const TaskHandle&) { ++ran; });
    for (const auto& task : {queued, later}) {
        EXPECT_TRUE(task->isFinished());
        EXPECT_TRUE(task->isCancelled());
        task->wait();
    }
    EXPECT_TRUE(running->isCancelled());
    EXPECT_FALSE(running->isFinished());
    release = true;
    running->wait();
    EXPECT_FALSE(pool.stop()) << "nothing runs any more";
    EXPECT_EQ(ran, 0);
}

TEST(Tasks, RunConcurrentlyRethrowsOnlyAfterEveryJobHasEnded) {
    // The caller runs the first job and throws while a worker still runs the second, whose state
    // lives in this frame: the call must not leave before it ends.
    std::atomic<bool> secondStarted{false};
    std::atomic<bool> secondEnded{false};
    std::atomic<int> ran{0};
    std::vector<std::function<void()>> jobs;
    jobs.push_back([&] {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!secondStarted && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        throw std::runtime_error("first");
    });
    jobs.push_back([&] {
        secondStarted = true;
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
        while (std::chrono::steady_clock::now() < until) std::this_thread::yield();
        secondEnded = true;
    });
    for (int i = 0; i < 6; ++i)
        jobs.push_back([&, i] {
            ++ran;
            if (i % 2) throw std::logic_error("odd");
        });
    EXPECT_THROW(runConcurrently(std::move(jobs)), std::exception);
    EXPECT_TRUE(secondEnded);
    EXPECT_EQ(ran, 6);
}

}  // namespace
}  // namespace swisky
