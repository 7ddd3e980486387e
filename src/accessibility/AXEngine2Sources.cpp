#include <unordered_set>

#include "accessibility/AXEngine2.h"
#include "accessibility/AttributeReads.h"
#include "platform/Accessibility.h"
#include "platform/Predicate.h"
#include "platform/WindowList.h"
#include "platform/Workspace.h"

namespace swisky {

namespace {

// Appends one record per entry that is an element and yields a record.
template <class Adjust>
void appendRecords(const AXEngine2& engine, const ValueList& entries, AccessibilityElementSet& result, Adjust adjust) {
    for (const auto& entry : entries) {
        if (!entry.isElement()) continue;
        auto record = engine.accessibilityElementFromAXUIElement(entry.asElement());
        if (record && adjust(*record)) result.append(std::move(*record));
    }
}

void appendRecords(const AXEngine2& engine, const ValueList& entries, AccessibilityElementSet& result) {
    appendRecords(engine, entries, result, [](AccessibilityElement&) { return true; });
}

std::optional<NSRunningApplication> firstRunningApplication(const std::string& bundleIdentifier) {
    auto apps = NSRunningApplication::runningApplicationsWithBundleIdentifier(bundleIdentifier);
    if (apps.empty()) return std::nullopt;
    return apps.front();
}

const char* frontWindowAttribute(const std::optional<std::string>& frontmostBundleIdentifier) {
    if (frontmostBundleIdentifier == NSApplication::bundleIdentifier()) return "AXMainWindow";
    return "AXFocusedWindow";
}

}  // namespace

std::optional<pid_t> AXEngine2::focusedApplicationPID() const {
    Value value;
    AXError error = AXUIElementCopyAttributeValue(AXUIElementCreateSystemWide(), "AXFocusedApplication", value);
    if ((error != kAXErrorSuccess && error != kAXErrorNoValue) || !value.isElement()) return std::nullopt;
    pid_t pid = -1;
    AXUIElementGetPid(value.asElement(), pid);
    if (pid == -1) return std::nullopt;
    return pid;
}

AccessibilityElementSet AXEngine2::frontmostWindowElements(pid_t pid) const {
    auto application = AXUIElementCreateApplication(pid);
    auto frontmost = NSWorkspace::frontmostApplication();
    auto bundleIdentifier = frontmost ? frontmost->bundleIdentifier : std::nullopt;
    auto window = elementAttribute(application, frontWindowAttribute(bundleIdentifier));
    if (!window) return {};
    if (bundleIdentifier == "com.apple.finder") {
        if (attributeValue(window, "AXTitle").isNull()) return {};
    }
    auto frame = axFrameOf(window);
    if (!frame) return {};
    return walkVisibleElements(window, *frame);
}

AccessibilityElementSet AXEngine2::appMenuElements() const {
    auto owner = NSWorkspace::menuBarOwningApplication();
    if (!owner) return {};
    auto menuBar = elementAttribute(AXUIElementCreateApplication(owner->processIdentifier), "AXMenuBar");
    if (!menuBar) return {};
    auto items = listAttribute(menuBar, "AXChildren");
    if (!items) return {};
    AccessibilityElementSet result;
    appendRecords(*this, *items, result);
    return result;
}

AccessibilityElementSet AXEngine2::statusItemElements(const ValueList& windowList) const {
    std::unordered_set<pid_t> pids;
    for (const auto& window : filteredArrayUsingPredicate(windowList, "kCGWindowLayer == 25 && kCGWindowBounds.X >= 0")) {
        if (auto pid = window.valueForKey(kCGWindowOwnerPID).asInteger()) pids.insert(static_cast<pid_t>(*pid));
    }
    AccessibilityElementSet result;
    auto mainScreen = NSScreen::mainScreen();
    for (pid_t pid : pids) {  // the set's own order, as the platform's hashed set gives it
        auto app = NSRunningApplication::runningApplicationWithProcessIdentifier(pid);
        auto name = app ? app->localizedName : std::nullopt;
        auto bar = elementAttribute(AXUIElementCreateApplication(pid), "AXExtrasMenuBar");
        if (!bar) continue;
        auto items = listAttribute(bar, "AXChildren");
        if (!items) continue;
        appendRecords(*this, *items, result, [&](AccessibilityElement& record) {
            if (!mainScreen || !(mainScreen->frame.minX() < record.position().x)) return false;
            if (name) record.setRoleDescription(*name + " " + record.roleDescription());
            return true;
        });
    }
    result.sort([](const AccessibilityElement& a, const AccessibilityElement& b) {
        return a.position().x < b.position().x;
    });
    return result;
}

AccessibilityElementSet AXEngine2::notificationElements() const {
    auto center = firstRunningApplication("com.apple.notificationcenterui");
    if (!center) return {};
    auto windows = listAttribute(AXUIElementCreateApplication(center->processIdentifier), "AXWindows");
    if (!windows) return {};
    AccessibilityElementSet result;
    for (const auto& entry : *windows) {
        auto window = entry.asElement();
        // A window whose frame cannot be read is skipped; the ones already walked stay.
        auto frame = window ? axFrameOf(window) : std::nullopt;
        if (!frame) continue;
        result.formUnion(walkVisibleElements(window, *frame));
    }
    return result;
}

AccessibilityElementSet AXEngine2::dockElements() const {
    auto dock = firstRunningApplication("com.apple.dock");
    if (!dock) return {};
    auto top = listAttribute(AXUIElementCreateApplication(dock->processIdentifier), "AXVisibleChildren");
    if (!top || top->empty() || !top->front().isElement()) return {};
    auto items = listAttribute(top->front().asElement(), "AXVisibleChildren");
    if (!items) return {};
    AccessibilityElementSet result;
    appendRecords(*this, *items, result);
    return result;
}

}  // namespace swisky
