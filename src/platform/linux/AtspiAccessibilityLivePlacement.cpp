#include "platform/linux/AtspiAccessibility.h"

#include <algorithm>

#include "platform/linux/atspi/AtspiFetcher.h"
#include "platform/linux/atspi/AtspiFrames.h"
#include "platform/linux/atspi/AtspiRoles.h"

// Live reads moved onto the screen as the gathering places its frames.

namespace swisky {

// Measured as the gathering measures a window, kept for a moment per application: a stream of live
// reads (the inspector following the pointer) costs no X round trips each time.
std::vector<std::pair<AtspiRef, std::optional<CGPoint>>> AtspiAccessibility::windowOffsetsOf(const std::string& bus) {
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(offsetsMutex_);
        auto found = windowOffsets_.find(bus);
        if (found != windowOffsets_.end() && now - found->second.measuredAt < kWindowOffsetsLifetime)
            return found->second.windows;
    }
    WindowOffsets measured{now, {}};
    for (const auto& topLevel : topLevelsOf({bus, AtspiRef::kRootPath})) {
        const auto& node = topLevel.node;
        if (!node.isShowing() || !hasUsableExtents(node)) continue;
        std::optional<CGPoint> offset;
        if (auto placement = placementOf(node.ref, node.extents)) offset = windowRelativeOffset(node.extents, *placement);
        measured.windows.emplace_back(node.ref, offset);
    }
    std::lock_guard lock(offsetsMutex_);
    if (windowOffsets_.size() >= kMaxWindowOffsets) windowOffsets_.clear();
    windowOffsets_[bus] = measured;
    return measured.windows;
}

// The offset of the window an element is in: the snapshot's window, else the only window, else the
// one found by walking up (only in applications that need an offset at all).
std::optional<CGPoint> AtspiAccessibility::windowOffsetOf(const AtspiRef& ref, const AtspiSnapshot* snapshot) {
    auto windows = windowOffsetsOf(ref.bus);
    auto offsetOf = [&](const AtspiRef& window) -> std::optional<CGPoint> {
        for (const auto& [candidate, offset] : windows)
            if (candidate == window) return offset;
        return std::nullopt;
    };
    if (std::none_of(windows.begin(), windows.end(), [](const auto& entry) { return entry.second.has_value(); }))
        return std::nullopt;
    if (auto own = std::find_if(windows.begin(), windows.end(), [&](const auto& entry) { return entry.first == ref; });
        own != windows.end())
        return own->second;
    if (snapshot) return offsetOf(snapshot->window);
    if (windows.size() == 1) return windows.front().second;
    auto window = topLevelAncestorOf(ref);
    return window ? offsetOf(*window) : std::nullopt;
}

std::vector<AtspiFrameSeam> AtspiAccessibility::seamsOf(const std::string& bus) {
    std::lock_guard lock(offsetsMutex_);
    auto found = seams_.find(bus);
    return found == seams_.end() ? std::vector<AtspiFrameSeam>{} : found->second;
}

// Where the application's last gathering moved embedded controls (LibreOffice's under its GTK menu
// bar), the shift of the nearest seam above the element, found by walking up; only in applications
// that had such seams.
std::optional<CGPoint> AtspiAccessibility::seamShiftOf(const AtspiRef& ref, const AtspiSnapshot* snapshot) {
    auto seams = seamsOf(ref.bus);
    if (seams.empty()) return std::nullopt;
    AtspiFetcher fetcher(*bus_, roleNames_, livePatience());
    // One live read's time for the whole walk, however deep the element.
    const auto deadline = liveDeadline();
    AtspiRef current = ref;
    for (int depth = 0; depth < kMaxAncestors; ++depth) {
        for (const auto& seam : seams)
            if (seam.ref == current) return seam.shift;
        AtspiNode node;
        if (const auto* cached = snapshot ? snapshot->find(current) : nullptr) node = *cached;
        node.ref = current;
        fetcher.fetch({{&node, fieldBit(AtspiField::parent)}}, deadline);
        if (!node.has(AtspiField::parent) || node.isApplicationRoot() || node.parent.isNull() || node.isTopLevel()) break;
        current = node.parent;
    }
    return std::nullopt;
}

// The offset that puts a frame read live on the screen, as the gathering places it.
std::optional<CGPoint> AtspiAccessibility::liveOffsetOf(const AtspiRef& ref, const AtspiSnapshot* snapshot) {
    auto window = windowOffsetOf(ref, snapshot);
    auto seam = seamShiftOf(ref, snapshot);
    if (!window && !seam) return std::nullopt;
    auto a = window.value_or(CGPoint{0, 0}), b = seam.value_or(CGPoint{0, 0});
    return CGPoint{a.x + b.x, a.y + b.y};
}

// Kept after the snapshot expires: live reads of the application move the same way.
void AtspiAccessibility::noteSeams(const std::string& bus, const std::vector<AtspiFrameSeam>& seams) {
    std::lock_guard lock(offsetsMutex_);
    if (seams.empty()) {
        seams_.erase(bus);
        return;
    }
    if (seams_.size() >= kMaxWindowOffsets) seams_.clear();
    seams_[bus] = seams;
}

}  // namespace swisky
