#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "foundation/RunLoop.h"
#include "foundation/Tasks.h"

namespace swisky {

// What a read run off the main thread gave within the main thread's patience, and the read's task.
template <class Answer>
struct PatientRead {
    std::optional<Answer> answer;  // absent when the read was late
    Task task;
};

// Runs `read` on the pool and waits for it on the main thread at most `patience`: a live
// application answers well within it, one that hangs or is slow does not hold the main thread.
// A late answer goes to `late` on the main thread once it comes; one in time never does.
template <class Answer>
PatientRead<Answer> readWithPatience(std::function<Answer()> read, std::chrono::milliseconds patience,
                                     std::function<void(const Answer&)> late) {
    struct Shared {
        std::mutex mutex;
        std::condition_variable answered;
        std::optional<Answer> answer;
        bool taken = false;  // main thread only
    };
    auto shared = std::make_shared<Shared>();
    Task task = runTask(TaskPriority::high, [shared, read = std::move(read), late = std::move(late)](const TaskHandle&) {
        Answer answer = read();
        // Queued before the waiter hears of it: once told, the main thread may end the run loop.
        RunLoop::main().runSoon([shared, answer, late] {
            if (!shared->taken) late(answer);
        });
        {
            std::lock_guard lock(shared->mutex);
            shared->answer = std::move(answer);
        }
        shared->answered.notify_all();
    });
    std::unique_lock lock(shared->mutex);
    if (!shared->answered.wait_for(lock, patience, [&] { return shared->answer.has_value(); })) return {std::nullopt, task};
    shared->taken = true;
    return {shared->answer, task};
}

}  // namespace swisky
