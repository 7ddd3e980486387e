#include "platform/linux/atspi/AtspiStallTracker.h"

#include <QLoggingCategory>

namespace swisky {

namespace {

Q_LOGGING_CATEGORY(swiskyAtspiStall, "swisky.atspi.stall")

// The bus name only: nothing of what the application shows.
void logStalled(const std::string& bus) {
    qCWarning(swiskyAtspiStall, "the application on bus %s stopped answering; its calls fail at once for %lld ms",
              bus.c_str(), static_cast<long long>(AtspiStallTracker::kPenalty.count()));
}

void logRecovered(const std::string& bus) {
    qCInfo(swiskyAtspiStall, "the application on bus %s answers again", bus.c_str());
}

}  // namespace

void AtspiStallTracker::noteTimeout(const std::string& bus, Clock::time_point now) {
    bool newlyStalled = false;
    {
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
        if (reported_.size() >= kMaxRecords) reported_.clear();
        newlyStalled = reported_.insert(bus).second;
    }
    if (newlyStalled) logStalled(bus);
}

void AtspiStallTracker::noteAnswer(const std::string& bus) {
    if (!anyRecords_) return;
    bool recovered = false;
    {
        std::lock_guard lock(mutex_);
        records_.erase(bus);
        recovered = reported_.erase(bus) > 0;
        updateAnyRecords();
    }
    if (recovered) logRecovered(bus);
}

bool AtspiStallTracker::isStalled(const std::string& bus, Clock::time_point now) {
    if (!anyRecords_) return false;
    std::lock_guard lock(mutex_);
    auto found = records_.find(bus);
    if (found == records_.end() || !found->second.stalled) return false;
    if (now < found->second.stalledUntil) return true;
    records_.erase(found);
    updateAnyRecords();
    return false;
}

void AtspiStallTracker::forget(const std::string& bus) {
    std::lock_guard lock(mutex_);
    records_.erase(bus);
    reported_.erase(bus);
    updateAnyRecords();
}

void AtspiStallTracker::clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
    reported_.clear();
    updateAnyRecords();
}

void AtspiStallTracker::updateAnyRecords() { anyRecords_ = !records_.empty() || !reported_.empty(); }

}  // namespace swisky
