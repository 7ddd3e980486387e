#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/linux/atspi/AtspiFrames.h"
#include "platform/linux/atspi/AtspiNode.h"

namespace swisky {

// One window's subtree read in bulk, answering the reads that follow from memory. Immutable once
// built, so readers on several threads share it without locks.
struct AtspiSnapshot {
    AtspiRef window;
    std::chrono::steady_clock::time_point builtAt;
    // False when the gathering ran out of time: what it could not read answers "cannot complete".
    bool complete = true;
    std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash> nodes;
    // Where embedded controls' frames were moved onto the screen (see reconcileFrames).
    std::vector<AtspiFrameSeam> seams;

    const AtspiNode* find(const AtspiRef& ref) const {
        auto found = nodes.find(ref);
        return found == nodes.end() ? nullptr : &found->second;
    }
};
using AtspiSnapshotRef = std::shared_ptr<const AtspiSnapshot>;

// The live snapshots, by window. A snapshot serves for a short time, or until a write or an action
// reaches its application; one window is gathered by one thread while others wait for it.
class AtspiSnapshotCache {
public:
    static constexpr std::chrono::milliseconds kLifetime{1500};

    using Builder = std::function<AtspiSnapshotRef()>;

    // A fresh snapshot that holds the object, if any.
    AtspiSnapshotRef find(const AtspiRef& ref);
    // The window's fresh snapshot, gathered now with `build` unless another thread is at it; that
    // thread's gathering is awaited until `waitUntil` at most (nothing when it is not done by then).
    AtspiSnapshotRef snapshotOfWindow(const AtspiRef& window, const Builder& build,
                                      std::chrono::steady_clock::time_point waitUntil);
    // Drops every snapshot of an application.
    void invalidate(const std::string& bus);
    void clear();
    // Forgets every snapshot and window, and what the gatherings under way will find: the bus they
    // were read from is gone.
    void forgetAll();

    // Windows seen as direct children of their application: reading one gathers its snapshot.
    void noteWindow(const AtspiRef& window);
    bool isKnownWindow(const AtspiRef& ref);

private:
    bool isFresh(const AtspiSnapshot& snapshot) const;
    void dropExpired();

    std::mutex mutex_;
    std::map<AtspiRef, AtspiSnapshotRef> snapshots_;
    std::map<AtspiRef, std::shared_future<AtspiSnapshotRef>> building_;
    std::map<AtspiRef, bool> windows_;
    // Goes up with each forgetAll: a gathering that began before keeps its result to itself.
    std::uint64_t era_ = 0;
};

}  // namespace swisky
