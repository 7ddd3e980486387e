#pragma once

#include <memory>

#include "platform/WorkspaceBackend.h"

namespace swisky {

// Workspace services on a Linux X11 desktop: applications from the window manager's client list,
// screens, pasteboard and our own application through Qt, system-wide notifications and the screen
// reader state over the D-Bus session bus. Create it on the main thread, after the Qt application.
class LinuxWorkspace final : public WorkspaceBackend {
public:
    LinuxWorkspace();
    ~LinuxWorkspace() override;

    std::vector<NSRunningApplication> runningApplications() override;
    std::optional<NSRunningApplication> frontmostApplication() override;
    std::optional<NSRunningApplication> menuBarOwningApplication() override;
    bool isVoiceOverEnabled() override;
    bool openURL(const std::string& url) override;
    ObserverToken observeDidActivateApplication(std::function<void(const NSRunningApplication&)> handler) override;
    // Another window of the active application became the active one (a dialog, a second window).
    void observeWindowChangesWithinApplications(std::function<void(pid_t)> handler);
    void removeActivationObserver(ObserverToken token) override;

    std::vector<NSScreen> screens() override;
    std::optional<NSScreen> mainScreen() override;
    bool screensHaveSeparateSpaces() override { return false; }

    void pasteboardClear() override;
    bool pasteboardSetString(const std::string& text) override;
    std::optional<std::string> pasteboardString() override;

    void postDistributedNotification(const std::string& name) override;
    ObserverToken observeDistributedNotification(const std::string& name, std::function<void()> handler) override;
    void removeDistributedObserver(ObserverToken token) override;

    // The desktop's accessibility bus has no announcement call: only the fact is logged.
    void postAnnouncement(const std::string& text, NSAccessibilityPriorityLevel priority) override;

    // The identifier the workspace reports for our own windows, so that we know ourselves frontmost.
    std::string bundleIdentifier() override;
    std::optional<std::string> shortVersionString() override { return SWISKY_VERSION; }
    int systemMajorVersion() override { return 14; }
    void activateSelf() override;
    void hideSelf() override;
    void terminateSelf() override;

    struct Private;

private:
    std::unique_ptr<Private> d_;
};

}  // namespace swisky
