#include "core/AppDelegate.h"

#include <QApplication>

#include "accessibility/SpecialAttributeSwitches.h"
#include "catalog/AppCatalog.h"
#include "core/AppCore.h"
#include "core/OpenSettingsWindow.h"
#include "core/SplashScreenPanel.h"
#include "core/URLCommand.h"
#include "engine/SwiskyEngine.h"
#include "input/LocalMonitorController.h"
#include "input/TheInput.h"
#include "input/ToggleTheInput.h"
#include "platform/Accessibility.h"
#include "input/EventTapController.h"
#include "platform/GlobalShortcutRegistry.h"
#include "foundation/RunLoop.h"

namespace swisky {

namespace {
constexpr const char* kAccessibilityNotification = "com.apple.accessibility.api";
constexpr double kRecheckDelay = 0.1;
}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
    if (accessibilityObserver_) DistributedNotificationCenter::removeObserver(accessibilityObserver_);
    if (activationObserver_) NSWorkspace::removeObserver(activationObserver_);
}

SplashScreenPanel& AppDelegate::splashScreenWindow() {
    if (!splashScreenWindow_) splashScreenWindow_ = std::make_unique<SplashScreenPanel>();
    return *splashScreenWindow_;
}

bool AppDelegate::applicationShouldHandleReopen(bool) {
    if (AppCore::shared().statusBarController) {
        openSettingsWindow();
    }
    return false;
}

void AppDelegate::applicationDidFinishLaunching() {
    accessibilityObserver_ = DistributedNotificationCenter::observe(
        kAccessibilityNotification, [this] { accessibilityPrivilegesDidChange(); });
    activationObserver_ = NSWorkspace::observeDidActivateApplication(
        [this](const NSRunningApplication& application) { anAppHasBeenActivated(application); });
    if (AXIsProcessTrusted()) {
        AppCore::shared().start();
        return;
    }
    showSplashScreen();
}

void AppDelegate::showSplashScreen() {
    auto& panel = splashScreenWindow();
    panel.setFreshView();
    panel.show();
    panel.raise();
    NSApplication::activate();
}

void AppDelegate::accessibilityPrivilegesDidChange() {
    RunLoop::main().runAfter(kRecheckDelay, [this] { recheckAccessibilityPrivileges(); });
}

bool AppDelegate::everythingIsLive() {
    return AppCore::shared().swiskyEngine && localMonitor() && GlobalShortcutRegistry::shared().isEnabled() &&
           AppCore::shared().eventTapController && CGEventTapIsEnabled(eventTap());
}

void AppDelegate::switchInputHooksOff() {
    GlobalShortcutRegistry::shared().setEnabled(false);
    removeLocalMonitor();
    if (AppCore::shared().eventTapController) CGEventTapEnable(eventTap(), false);
}

void AppDelegate::recheckAccessibilityPrivileges() {
    if (!AXIsProcessTrusted()) {
        switchInputHooksOff();
        showSplashScreen();
        return;
    }
    if (everythingIsLive()) return;
    if (splashScreenWindow_) splashScreenWindow_->hide();
    AppCore::shared().start();
    openSettingsWindow();
}

void AppDelegate::anAppHasBeenActivated(const NSRunningApplication& application) {
    if (!AppCore::shared().axEngine) return;
    auto detail = AppCatalog::shared().appDetailForBundleIdentifier(application.bundleIdentifier);
    if (!detail || !detail->specialAXAttribute()) return;
    switch (*detail->specialAXAttribute()) {
        case SpecialAXAttribute::enhancedUserInterface:
            enableEnhancedUserInterface(application.processIdentifier);
            break;
        case SpecialAXAttribute::manual:
            enableManualAccessibility(application.processIdentifier);
            break;
        case SpecialAXAttribute::both:
            enableBothSpecialAttributes(application.processIdentifier);
            break;
    }
}

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed() {
    if (!QApplication::activeWindow()) NSApplication::hide();
    return false;
}

void AppDelegate::openURLs(const std::vector<std::string>& urls) {
    auto& core = AppCore::shared();
    if (!core.swiskyEngine || !core.theInput || urls.empty()) return;
    const std::string& url = urls.front();
    URLCommand command = urlCommandFor(url, core.theInput->isVisible());
    if (command == URLCommand::none) return;
    if (urlCommandReadsWith(command)) applyWithQueryItem(url);
    (void)toggleTheInput(*core.swiskyEngine, *core.theInput);
}

void AppDelegate::applyWithQueryItem(const std::string& url) {
    auto& theInput = AppCore::shared().theInput;
    if (!theInput) return;
    if (auto value = withQueryValue(url)) theInput->value = *value;
}

}  // namespace swisky
