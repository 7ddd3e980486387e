#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "foundation/Geometry.h"

namespace swisky {

struct NSRunningApplication {
    pid_t processIdentifier = -1;
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> localizedName;
    bool operator==(const NSRunningApplication&) const = default;

    // The first running application with that bundle identifier, in the workspace's order.
    static std::vector<NSRunningApplication> runningApplicationsWithBundleIdentifier(const std::string& bundleIdentifier);
    static std::optional<NSRunningApplication> runningApplicationWithProcessIdentifier(pid_t pid);
};

struct NSScreen {
    // Bottom-left origin, in points.
    CGRect frame;
    CGRect visibleFrame;
    bool operator==(const NSScreen&) const = default;

    // The first screen holds the origin; its height is the one every flip uses.
    static std::vector<NSScreen> screens();
    // The screen with the key window, else the first.
    static std::optional<NSScreen> mainScreen();
    static bool screensHaveSeparateSpaces();
};

using ObserverToken = std::uint64_t;

namespace NSWorkspace {
std::vector<NSRunningApplication> runningApplications();
std::optional<NSRunningApplication> frontmostApplication();
std::optional<NSRunningApplication> menuBarOwningApplication();
bool isVoiceOverEnabled();
bool openURL(const std::string& url);
// Called on the main thread each time an application becomes active.
ObserverToken observeDidActivateApplication(std::function<void(const NSRunningApplication&)> handler);
void removeObserver(ObserverToken token);
}  // namespace NSWorkspace

namespace NSPasteboard {
void clearContents();
bool setString(const std::string& text);
std::optional<std::string> string();
}  // namespace NSPasteboard

// System-wide ("distributed") notifications, posted with no object and no user information.
namespace DistributedNotificationCenter {
void post(const std::string& name);
ObserverToken observe(const std::string& name, std::function<void()> handler);
void removeObserver(ObserverToken token);
}  // namespace DistributedNotificationCenter

enum class NSAccessibilityPriorityLevel { low = 10, medium = 50, high = 90 };
void NSAccessibilityPostAnnouncement(const std::string& text, NSAccessibilityPriorityLevel priority);

// Our own application and the OS behaviour a backend follows.
namespace NSApplication {
std::string bundleIdentifier();
std::optional<std::string> shortVersionString();
// The macOS major version whose behaviour the backend follows.
int systemMajorVersion();
void activate();
void hide();
void terminate();
}  // namespace NSApplication

}  // namespace swisky
