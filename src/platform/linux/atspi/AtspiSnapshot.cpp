#include "platform/linux/atspi/AtspiSnapshot.h"

namespace swisky {

namespace {
constexpr std::size_t kMaxKnownWindows = 512;
}

bool AtspiSnapshotCache::isFresh(const AtspiSnapshot& snapshot) const {
    return std::chrono::steady_clock::now() - snapshot.builtAt < kLifetime;
}

void AtspiSnapshotCache::dropExpired() {
    for (auto it = snapshots_.begin(); it != snapshots_.end();) {
        if (isFresh(*it->second)) ++it;
        else it = snapshots_.erase(it);
    }
}

AtspiSnapshotRef AtspiSnapshotCache::find(const AtspiRef& ref) {
    std::lock_guard lock(mutex_);
    dropExpired();
    for (const auto& [window, snapshot] : snapshots_) {
        if (window.bus == ref.bus && snapshot->find(ref)) return snapshot;
    }
    return nullptr;
}

AtspiSnapshotRef AtspiSnapshotCache::snapshotOfWindow(const AtspiRef& window, const Builder& build,
                                                      std::chrono::steady_clock::time_point waitUntil) {
    std::promise<AtspiSnapshotRef> promise;
    std::shared_future<AtspiSnapshotRef> pending;
    std::uint64_t era = 0;
    {
        std::lock_guard lock(mutex_);
        era = era_;
        dropExpired();
        if (auto found = snapshots_.find(window); found != snapshots_.end()) return found->second;
        if (auto found = building_.find(window); found != building_.end()) {
            pending = found->second;
        } else {
            building_[window] = promise.get_future().share();
        }
    }
    // The builder has a deadline of its own, but a wait on another thread never trusts it: a
    // gathering that never ends would take every thread that asks for the window with it.
    if (pending.valid()) return pending.wait_until(waitUntil) == std::future_status::ready ? pending.get() : nullptr;

    AtspiSnapshotRef snapshot;
    try {
        snapshot = build();
    } catch (...) {
        snapshot = nullptr;
    }
    {
        std::lock_guard lock(mutex_);
        if (era != era_) {
            snapshot = nullptr;
        } else {
            if (snapshot) snapshots_[window] = snapshot;
            building_.erase(window);
        }
    }
    promise.set_value(snapshot);
    return snapshot;
}

void AtspiSnapshotCache::invalidate(const std::string& bus) {
    std::lock_guard lock(mutex_);
    for (auto it = snapshots_.begin(); it != snapshots_.end();) {
        if (it->first.bus == bus) it = snapshots_.erase(it);
        else ++it;
    }
}

void AtspiSnapshotCache::clear() {
    std::lock_guard lock(mutex_);
    snapshots_.clear();
}

void AtspiSnapshotCache::forgetAll() {
    std::lock_guard lock(mutex_);
    snapshots_.clear();
    building_.clear();
    windows_.clear();
    ++era_;
}

void AtspiSnapshotCache::noteWindow(const AtspiRef& window) {
    std::lock_guard lock(mutex_);
    if (windows_.size() >= kMaxKnownWindows) windows_.clear();
    windows_[window] = true;
}

bool AtspiSnapshotCache::isKnownWindow(const AtspiRef& ref) {
    std::lock_guard lock(mutex_);
    return windows_.count(ref) > 0;
}

}  // namespace swisky
