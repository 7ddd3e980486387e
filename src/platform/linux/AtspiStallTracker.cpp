#include "platform/linux/AtspiStallTracker.h"

namespace swisky {

void AtspiStallTracker::noteTimeout(const std::string& bus, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto found = records_.find(bus);
    if (found == records_.end()) {
        if (records_.size() >= kMaxRecords) std::erase_if(records_, [&](const auto& entry) {
            return !entry.second.stalled || entry.second.stalledUntil <= now;
        });
        if (records_.size() >= kMaxRecords) records_.clear();
        records_.emplace(bus, Record{now});
        anyRecords_ = true;
        return;
    }
    auto& record = found->second;
    if (record.stalled) {
        if (now >= record.stalledUntil) record = Record{now};  // a new run of timeouts starts over
        return;
    }
    if (now - record.firstTimeout < kConfirmAfter) return;
    record.stalled = true;
    record.stalledUntil = now + kPenalty;
}

void AtspiStallTracker::noteAnswer(const std::string& bus) {
    if (!anyRecords_) return;
    std::lock_guard lock(mutex_);
    records_.erase(bus);
    anyRecords_ = !records_.empty();
}

bool AtspiStallTracker::isStalled(const std::string& bus, Clock::time_point now) {
    if (!anyRecords_) return false;
    std::lock_guard lock(mutex_);
    auto found = records_.find(bus);
    if (found == records_.end() || !found->second.stalled) return false;
    if (now < found->second.stalledUntil) return true;
    records_.erase(found);
    anyRecords_ = !records_.empty();
    return false;
}

void AtspiStallTracker::forget(const std::string& bus) {
    std::lock_guard lock(mutex_);
    records_.erase(bus);
    anyRecords_ = !records_.empty();
}

}  // namespace swisky
