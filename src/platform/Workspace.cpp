#include "platform/Workspace.h"

#include "platform/Platform.h"

namespace swisky {

namespace {
WorkspaceBackend& workspace() { return Platform::current().workspace(); }
}  // namespace

std::vector<NSRunningApplication> NSRunningApplication::runningApplicationsWithBundleIdentifier(
    const std::string& bundleIdentifier) {
    std::vector<NSRunningApplication> result;
    for (auto& app : workspace().runningApplications())
        if (app.bundleIdentifier == bundleIdentifier) result.push_back(app);
    return result;
}

std::optional<NSRunningApplication> NSRunningApplication::runningApplicationWithProcessIdentifier(pid_t pid) {
    for (auto& app : workspace().runningApplications())
        if (app.processIdentifier == pid) return app;
    return std::nullopt;
}

std::vector<NSScreen> NSScreen::screens() { return workspace().screens(); }
std::optional<NSScreen> NSScreen::mainScreen() { return workspace().mainScreen(); }
bool NSScreen::screensHaveSeparateSpaces() { return workspace().screensHaveSeparateSpaces(); }

namespace NSWorkspace {
std::vector<NSRunningApplication> runningApplications() { return workspace().runningApplications(); }
std::optional<NSRunningApplication> frontmostApplication() { return workspace().frontmostApplication(); }
std::optional<NSRunningApplication> menuBarOwningApplication() { return workspace().menuBarOwningApplication(); }
bool isVoiceOverEnabled() { return workspace().isVoiceOverEnabled(); }
bool openURL(const std::string& url) { return workspace().openURL(url); }
ObserverToken observeDidActivateApplication(std::function<void(const NSRunningApplication&)> handler) {
    return workspace().observeDidActivateApplication(std::move(handler));
}
void removeObserver(ObserverToken token) { workspace().removeActivationObserver(token); }
}  // namespace NSWorkspace

namespace NSPasteboard {
void clearContents() { workspace().pasteboardClear(); }
bool setString(const std::string& text) { return workspace().pasteboardSetString(text); }
std::optional<std::string> string() { return workspace().pasteboardString(); }
}  // namespace NSPasteboard

namespace DistributedNotificationCenter {
void post(const std::string& name) { workspace().postDistributedNotification(name); }
ObserverToken observe(const std::string& name, std::function<void()> handler) {
    return workspace().observeDistributedNotification(name, std::move(handler));
}
void removeObserver(ObserverToken token) { workspace().removeDistributedObserver(token); }
}  // namespace DistributedNotificationCenter

void NSAccessibilityPostAnnouncement(const std::string& text, NSAccessibilityPriorityLevel priority) {
    workspace().postAnnouncement(text, priority);
}

namespace NSApplication {
std::string bundleIdentifier() { return workspace().bundleIdentifier(); }
std::optional<std::string> shortVersionString() { return workspace().shortVersionString(); }
int systemMajorVersion() { return workspace().systemMajorVersion(); }
void activate() { workspace().activateSelf(); }
void hide() { workspace().hideSelf(); }
void terminate() { workspace().terminateSelf(); }
}  // namespace NSApplication

}  // namespace swisky
