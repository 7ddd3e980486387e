#include "platform/linux/AtspiFrontWindows.h"

namespace swisky {

void AtspiFrontWindows::note(const std::string& bus, const AtspiFrontWindow& window) {
    std::lock_guard lock(mutex_);
    if (windows_.size() >= kMaxApplications && !windows_.contains(bus)) windows_.clear();
    windows_[bus] = window;
}

std::optional<AtspiFrontWindow> AtspiFrontWindows::front(const std::string& bus, pid_t pid,
                                                         const std::vector<X11ClientWindow>& stacked) const {
    auto topmost = topmostClientWindow(stacked, pid);
    if (!topmost) return std::nullopt;
    std::lock_guard lock(mutex_);
    auto found = windows_.find(bus);
    if (found == windows_.end() || found->second.xWindow != topmost->id) return std::nullopt;
    return found->second;
}

std::optional<AtspiFrontWindow> AtspiFrontWindows::find(const AtspiRef& window) const {
    std::lock_guard lock(mutex_);
    auto found = windows_.find(window.bus);
    if (found == windows_.end() || found->second.window != window) return std::nullopt;
    return found->second;
}

bool AtspiFrontWindows::beginRefresh(const std::string& bus, std::chrono::steady_clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (refreshes_.size() >= kMaxApplications && !refreshes_.contains(bus)) refreshes_.clear();
    auto& refresh = refreshes_[bus];
    const bool recent = refresh.started != std::chrono::steady_clock::time_point{} && now - refresh.started < kRefreshPause;
    if (refresh.running || recent) return false;
    refresh = {true, now};
    return true;
}

void AtspiFrontWindows::endRefresh(const std::string& bus) {
    std::lock_guard lock(mutex_);
    if (auto found = refreshes_.find(bus); found != refreshes_.end()) found->second.running = false;
}

void AtspiFrontWindows::clear() {
    std::lock_guard lock(mutex_);
    windows_.clear();
    refreshes_.clear();
}

CGRect followedFrame(const AtspiFrontWindow& window, const CGRect& xFrameNow) {
    const auto& then = window.xFrame;
    return CGRectMake(window.frame.minX() + (xFrameNow.minX() - then.minX()),
                      window.frame.minY() + (xFrameNow.minY() - then.minY()),
                      window.frame.width() + (xFrameNow.width() - then.width()),
                      window.frame.height() + (xFrameNow.height() - then.height()));
}

std::optional<X11ClientWindow> topmostClientWindow(const std::vector<X11ClientWindow>& stacked, pid_t pid) {
    for (auto it = stacked.rbegin(); it != stacked.rend(); ++it)
        if (it->pid == pid && it->viewable) return *it;
    return std::nullopt;
}

}  // namespace swisky
