#pragma once

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "foundation/Value.h"

namespace swisky {

using CGWindowID = std::uint32_t;

// What a backend answers for the accessibility operations. Every call may come from several
// threads at once.
class AccessibilityBackend {
public:
    virtual ~AccessibilityBackend() = default;

    virtual bool isProcessTrusted() = 0;
    virtual void promptForTrust() = 0;

    virtual AXUIElementRef systemWideElement() = 0;
    virtual AXUIElementRef applicationElement(pid_t pid) = 0;

    virtual AXError copyAttributeValue(const AXUIElementRef& element, std::string_view attribute, Value& value) = 0;
    // One slot per name, in order; a failed attribute's slot holds an AXErrorPlaceholder.
    virtual AXError copyMultipleAttributeValues(const AXUIElementRef& element, const std::vector<std::string>& attributes,
                                                ValueList& values);
    virtual AXError copyParameterizedAttributeValue(const AXUIElementRef& element, std::string_view attribute,
                                                    const Value& parameter, Value& value) = 0;
    virtual AXError setAttributeValue(const AXUIElementRef& element, std::string_view attribute, const Value& value) = 0;
    virtual AXError performAction(const AXUIElementRef& element, std::string_view action) = 0;
    virtual AXError elementAtPosition(const AXUIElementRef& element, float x, float y, AXUIElementRef& result) = 0;
    virtual AXError pidOf(const AXUIElementRef& element, pid_t& pid) = 0;
    virtual AXError windowOf(const AXUIElementRef& element, CGWindowID& window) = 0;

protected:
    // The slot of one attribute in a multiple read: the value, or a placeholder for the error (a
    // read that succeeds without a value counts as kAXErrorNoValue).
    static Value slotOf(AXError error, Value value);
    // Back from a slot to a single read's answer: its error, or success and the value.
    static AXError readSlot(const Value& slot, Value& value);
};

// While one lives, reads made on its thread never wait on an application: what the backend does not
// hold already (read in the background before) answers kAXErrorCannotComplete. For the questions the
// main thread asks at an opening.
class KnownAnswersOnly {
public:
    KnownAnswersOnly() : outer_(active_) { active_ = true; }
    ~KnownAnswersOnly() { active_ = outer_; }
    KnownAnswersOnly(const KnownAnswersOnly&) = delete;
    KnownAnswersOnly& operator=(const KnownAnswersOnly&) = delete;

    static bool active() { return active_; }

private:
    static inline thread_local bool active_ = false;
    bool outer_;
};

// How long an opening's gathering reads the applications, from its start: what they have not answered
// by then is left out. A window's own gathering ends by it too where nothing sets an earlier moment.
inline constexpr std::chrono::milliseconds kGatheringDeadline{1500};

// While one lives, the reads made on its thread end by its moment: what a backend cannot read by
// then answers kAXErrorCannotComplete, without asking the application. A gathering bounds every read
// it makes, on each of its threads, with one; nested ones can only bring the moment closer.
class ReadDeadline {
public:
    using Clock = std::chrono::steady_clock;

    explicit ReadDeadline(Clock::time_point until) : outer_(until_) { until_ = earliest(until); }
    ~ReadDeadline() { until_ = outer_; }
    ReadDeadline(const ReadDeadline&) = delete;
    ReadDeadline& operator=(const ReadDeadline&) = delete;

    static std::optional<Clock::time_point> current() { return until_; }
    // The moment given, or this thread's deadline where that comes first.
    static Clock::time_point earliest(Clock::time_point moment) { return until_ ? std::min(moment, *until_) : moment; }
    static bool hasPassed() { return until_ && Clock::now() >= *until_; }

private:
    static inline thread_local std::optional<Clock::time_point> until_;
    std::optional<Clock::time_point> outer_;
};

}  // namespace swisky
