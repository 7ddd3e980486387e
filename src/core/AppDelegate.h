#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Workspace.h"

namespace swisky {

class SplashScreenPanel;

// The application's delegate: decides at launch whether Swisky can start (desktop accessibility
// must be on) and otherwise shows the permission panel; follows every later change of that switch,
// starting the core when it comes on and switching the shortcut, the key monitor and the event tap
// off when it goes off; switches on the special accessibility attributes of catalogued applications
// as they become active; answers swisky URLs; keeps running when its last window closes. Main thread.
class AppDelegate {
public:
    AppDelegate();
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The permission panel, made on first use and then kept.
    SplashScreenPanel& splashScreenWindow();

    // Swisky was started again while it runs: opens the settings once the core has started.
    // Always false.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    // Registers the observers, then starts the core or shows the permission panel.
    void applicationDidFinishLaunching();
    // The accessibility switch changed: re-checked 0.1 s later (each change schedules its own).
    void accessibilityPrivilegesDidChange();
    void anAppHasBeenActivated(const NSRunningApplication& application);
    // Hides the application when no window is key; always false: closing a window never quits.
    bool applicationShouldTerminateAfterLastWindowClosed();
    // Only the first URL counts; ignored until the core has started.
    void openURLs(const std::vector<std::string>& urls);

    void recheckAccessibilityPrivileges();
    void showSplashScreen();
    // Copies the URL's `with` query value into The Input's text.
    void applyWithQueryItem(const std::string& url);

private:
    // The event tap is enabled, the key monitor installed and the shortcut registry on.
    static bool everythingIsLive();
    // Shortcut registry off, key monitor removed, event tap disabled (when there is one).
    static void switchInputHooksOff();

    std::unique_ptr<SplashScreenPanel> splashScreenWindow_;
    ObserverToken accessibilityObserver_ = 0;
    ObserverToken activationObserver_ = 0;
};

}  // namespace swisky
