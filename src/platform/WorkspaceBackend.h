#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "foundation/Value.h"
#include "platform/Workspace.h"

namespace swisky {

// Window server and input: window list, synthesised events, event tap, pointer.
class WindowServerBackend {
public:
    virtual ~WindowServerBackend() = default;
    virtual std::optional<ValueList> windowList() = 0;
    virtual void post(const CGEvent& event) = 0;
    virtual CFMachPortRef createEventTap(CGEventMask mask, CGEventTapCallBack callback) = 0;
    // Bottom-left origin.
    virtual CGPoint mouseLocation() = 0;
};

// Running applications, screens, pasteboard, notifications and our own application.
class WorkspaceBackend {
public:
    virtual ~WorkspaceBackend() = default;
    virtual std::vector<NSRunningApplication> runningApplications() = 0;
    virtual std::optional<NSRunningApplication> frontmostApplication() = 0;
    virtual std::optional<NSRunningApplication> menuBarOwningApplication() = 0;
    virtual bool isVoiceOverEnabled() = 0;
    virtual bool openURL(const std::string& url) = 0;
    virtual ObserverToken observeDidActivateApplication(std::function<void(const NSRunningApplication&)> handler) = 0;
    virtual void removeActivationObserver(ObserverToken token) = 0;

    virtual std::vector<NSScreen> screens() = 0;
    virtual std::optional<NSScreen> mainScreen() = 0;
    virtual bool screensHaveSeparateSpaces() = 0;

    virtual void pasteboardClear() = 0;
    virtual bool pasteboardSetString(const std::string& text) = 0;
    virtual std::optional<std::string> pasteboardString() = 0;

    virtual void postDistributedNotification(const std::string& name) = 0;
    virtual ObserverToken observeDistributedNotification(const std::string& name, std::function<void()> handler) = 0;
    virtual void removeDistributedObserver(ObserverToken token) = 0;

    virtual void postAnnouncement(const std::string& text, NSAccessibilityPriorityLevel priority) = 0;

    virtual std::string bundleIdentifier() = 0;
    virtual std::optional<std::string> shortVersionString() = 0;
    virtual int systemMajorVersion() = 0;
    virtual void activateSelf() = 0;
    virtual void hideSelf() = 0;
    virtual void terminateSelf() = 0;
};

}  // namespace swisky
