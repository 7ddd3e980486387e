#include <algorithm>
#include <mutex>

#include "platform/sim/SimDesktop.h"

// The in-memory desktop's workspace: running applications, activation, screens, the pasteboard,
// notifications and our own application's state.

namespace swisky {

// ---------------------------------------------------------------------------------------------
// Staging: workspace

void SimDesktop::setFrontmost(std::optional<pid_t> pid) {
    std::unique_lock lock(mutex_);
    frontmost_ = pid;
}

void SimDesktop::setMenuBarOwner(std::optional<pid_t> pid) {
    std::unique_lock lock(mutex_);
    menuBarOwner_ = pid;
}

void SimDesktop::activate(pid_t pid) {
    std::vector<std::function<void(const NSRunningApplication&)>> observers;
    std::optional<NSRunningApplication> application;
    {
        std::unique_lock lock(mutex_);
        frontmost_ = pid;
        menuBarOwner_ = pid;
        application = runningApplicationOf(pid);
        for (const auto& [token, observer] : activationObservers_) observers.push_back(observer);
    }
    if (!application) return;
    for (const auto& observer : observers) observer(*application);
}

std::size_t SimDesktop::activationObserverCount() const {
    std::shared_lock lock(mutex_);
    return activationObservers_.size();
}

void SimDesktop::setVoiceOver(bool enabled) {
    std::unique_lock lock(mutex_);
    voiceOver_ = enabled;
}

void SimDesktop::setOpenURLResult(bool opens) {
    std::unique_lock lock(mutex_);
    openURLResult_ = opens;
}

std::vector<std::string> SimDesktop::openedURLs() const {
    std::shared_lock lock(mutex_);
    return openedURLs_;
}

void SimDesktop::addScreen(const CGRect& frame, std::optional<CGRect> visibleFrame) {
    std::unique_lock lock(mutex_);
    screens_.push_back(NSScreen{frame, visibleFrame.value_or(frame)});
}

void SimDesktop::setScreens(std::vector<NSScreen> screens) {
    std::unique_lock lock(mutex_);
    screens_ = std::move(screens);
}

void SimDesktop::setMainScreen(std::optional<std::size_t> index) {
    std::unique_lock lock(mutex_);
    mainScreen_ = index;
}

void SimDesktop::setSeparateSpaces(bool separate) {
    std::unique_lock lock(mutex_);
    separateSpaces_ = separate;
}

void SimDesktop::setPasteboardContents(std::optional<std::string> text) {
    std::unique_lock lock(mutex_);
    pasteboard_ = std::move(text);
    ++pasteboardChangeCount_;
}

int SimDesktop::pasteboardChangeCount() const {
    std::shared_lock lock(mutex_);
    return pasteboardChangeCount_;
}

std::vector<std::string> SimDesktop::postedNotifications() const {
    std::shared_lock lock(mutex_);
    return postedNotifications_;
}

std::size_t SimDesktop::distributedObserverCount(const std::optional<std::string>& name) const {
    std::shared_lock lock(mutex_);
    if (!name) return distributedObservers_.size();
    return std::count_if(distributedObservers_.begin(), distributedObservers_.end(),
                         [&](const auto& entry) { return entry.second.name == *name; });
}

std::vector<SimAnnouncement> SimDesktop::announcements() const {
    std::shared_lock lock(mutex_);
    return announcements_;
}

void SimDesktop::setBundleIdentifier(std::string identifier) {
    std::unique_lock lock(mutex_);
    bundleIdentifier_ = std::move(identifier);
}

void SimDesktop::setShortVersionString(std::optional<std::string> version) {
    std::unique_lock lock(mutex_);
    shortVersion_ = std::move(version);
}

void SimDesktop::setSystemMajorVersion(int version) {
    std::unique_lock lock(mutex_);
    systemMajorVersion_ = version;
}

int SimDesktop::activateSelfCount() const {
    std::shared_lock lock(mutex_);
    return activateSelfCount_;
}

int SimDesktop::hideSelfCount() const {
    std::shared_lock lock(mutex_);
    return hideSelfCount_;
}

int SimDesktop::terminateSelfCount() const {
    std::shared_lock lock(mutex_);
    return terminateSelfCount_;
}

// ---------------------------------------------------------------------------------------------
// WorkspaceBackend

std::vector<NSRunningApplication> SimDesktop::runningApplications() {
    std::shared_lock lock(mutex_);
    std::vector<NSRunningApplication> result;
    for (const auto& process : processes_)
        if (!process.quit && findProcess(process.pid) == &process)
            result.push_back(NSRunningApplication{process.pid, process.bundleIdentifier, process.name});
    return result;
}

std::optional<NSRunningApplication> SimDesktop::frontmostApplication() {
    std::shared_lock lock(mutex_);
    return runningApplicationOf(frontmost_);
}

std::optional<NSRunningApplication> SimDesktop::menuBarOwningApplication() {
    std::shared_lock lock(mutex_);
    return runningApplicationOf(menuBarOwner_);
}

bool SimDesktop::isVoiceOverEnabled() {
    std::shared_lock lock(mutex_);
    return voiceOver_;
}

bool SimDesktop::openURL(const std::string& url) {
    std::unique_lock lock(mutex_);
    openedURLs_.push_back(url);
    return openURLResult_;
}

ObserverToken SimDesktop::observeDidActivateApplication(std::function<void(const NSRunningApplication&)> handler) {
    std::unique_lock lock(mutex_);
    ObserverToken token = nextToken_++;
    activationObservers_[token] = std::move(handler);
    return token;
}

void SimDesktop::removeActivationObserver(ObserverToken token) {
    std::unique_lock lock(mutex_);
    activationObservers_.erase(token);
}

std::vector<NSScreen> SimDesktop::screens() {
    std::shared_lock lock(mutex_);
    return screens_;
}

std::optional<NSScreen> SimDesktop::mainScreen() {
    std::shared_lock lock(mutex_);
    if (!mainScreen_ || *mainScreen_ >= screens_.size()) return std::nullopt;
    return screens_[*mainScreen_];
}

bool SimDesktop::screensHaveSeparateSpaces() {
    std::shared_lock lock(mutex_);
    return separateSpaces_;
}

void SimDesktop::pasteboardClear() {
    std::unique_lock lock(mutex_);
    pasteboard_.reset();
    ++pasteboardChangeCount_;
}

bool SimDesktop::pasteboardSetString(const std::string& text) {
    std::unique_lock lock(mutex_);
    pasteboard_ = text;
    ++pasteboardChangeCount_;
    return true;
}

std::optional<std::string> SimDesktop::pasteboardString() {
    std::shared_lock lock(mutex_);
    return pasteboard_;
}

void SimDesktop::postDistributedNotification(const std::string& name) {
    std::vector<std::function<void()>> handlers;
    {
        std::unique_lock lock(mutex_);
        postedNotifications_.push_back(name);
        for (const auto& [token, observer] : distributedObservers_)
            if (observer.name == name) handlers.push_back(observer.handler);
    }
    for (const auto& handler : handlers) handler();
}

ObserverToken SimDesktop::observeDistributedNotification(const std::string& name, std::function<void()> handler) {
    std::unique_lock lock(mutex_);
    ObserverToken token = nextToken_++;
    distributedObservers_[token] = DistributedObserver{name, std::move(handler)};
    return token;
}

void SimDesktop::removeDistributedObserver(ObserverToken token) {
    std::unique_lock lock(mutex_);
    distributedObservers_.erase(token);
}

void SimDesktop::postAnnouncement(const std::string& text, NSAccessibilityPriorityLevel priority) {
    std::unique_lock lock(mutex_);
    announcements_.push_back(SimAnnouncement{text, priority});
}

std::string SimDesktop::bundleIdentifier() {
    std::shared_lock lock(mutex_);
    return bundleIdentifier_;
}

std::optional<std::string> SimDesktop::shortVersionString() {
    std::shared_lock lock(mutex_);
    return shortVersion_;
}

int SimDesktop::systemMajorVersion() {
    std::shared_lock lock(mutex_);
    return systemMajorVersion_;
}

void SimDesktop::activateSelf() {
    std::unique_lock lock(mutex_);
    ++activateSelfCount_;
}

void SimDesktop::hideSelf() {
    std::unique_lock lock(mutex_);
    ++hideSelfCount_;
}

void SimDesktop::terminateSelf() {
    std::unique_lock lock(mutex_);
    ++terminateSelfCount_;
}

}  // namespace swisky
