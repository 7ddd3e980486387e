#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/InstanceBus.h"
#include "foundation/RunLoop.h"

namespace swisky {

// One request from another process: URLs to open, or a reopen when there are none.
struct InstanceRequest {
    std::vector<std::string> urls;
};

// Shared by the bus thread, which offers requests, and the main thread, which carries out the newest.
struct InstanceBus::State {
    std::mutex mutex;
    std::optional<InstanceRequest> newest;
    bool wakeQueued = false;
    std::function<void(std::vector<std::string>)> urlsReceived;
    std::function<void()> reopenReceived;

    // Bus thread. At most one wake of the main thread is queued; a later request replaces the one
    // it will find.
    static void offer(const std::shared_ptr<State>& self, InstanceRequest request) {
        {
            std::lock_guard lock(self->mutex);
            self->newest = std::move(request);
            if (std::exchange(self->wakeQueued, true)) return;
        }
        RunLoop::main().runSoon([self] { carryOutNewest(*self); });
    }

    // Main thread.
    static void carryOutNewest(State& self) {
        std::optional<InstanceRequest> request;
        std::function<void(std::vector<std::string>)> urlsReceived;
        std::function<void()> reopenReceived;
        {
            std::lock_guard lock(self.mutex);
            request = std::exchange(self.newest, std::nullopt);
            self.wakeQueued = false;
            urlsReceived = self.urlsReceived;
            reopenReceived = self.reopenReceived;
        }
        if (!request) return;
        if (!request->urls.empty()) {
            if (urlsReceived) urlsReceived(std::move(request->urls));
        } else if (reopenReceived) {
            reopenReceived();
        }
    }
};

}  // namespace swisky
