#include <algorithm>
#include <unordered_set>
#include <utility>

#include "accessibility/AXEngine2.h"
#include "accessibility/AttributeReads.h"
#include "platform/Accessibility.h"
#include "foundation/Predicate.h"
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

// The windows the list shows on one layer, grouped by owner in the list's order.
std::vector<std::pair<pid_t, std::vector<CGRect>>> listedWindowsOnLayer(const ValueList& windowList, int layer) {
    std::vector<std::pair<pid_t, std::vector<CGRect>>> owners;
    for (const auto& window : filteredArrayUsingPredicate(windowList, "kCGWindowLayer = " + std::to_string(layer))) {
        auto pid = window.valueForKey(kCGWindowOwnerPID).asInteger();
        auto bounds = rectFromWindowBounds(window.valueForKey(kCGWindowBounds));
        if (!pid || !bounds) continue;
        auto owner = std::find_if(owners.begin(), owners.end(), [&](const auto& entry) { return entry.first == *pid; });
        if (owner == owners.end()) owner = owners.insert(owners.end(), {static_cast<pid_t>(*pid), {}});
        owner->second.push_back(*bounds);
    }
    return owners;
}

// The accessible windows of the applications that own the listed windows of one layer, each walked
// within its own frame. An accessible window is one of them when its centre lies in one listed for
// its owner: a panel application's other panels, and its windows of other layers, stay out.
AccessibilityElementSet listedWindowElements(const AXEngine2& engine, const ValueList& windowList, int layer) {
    AccessibilityElementSet result;
    for (const auto& [pid, frames] : listedWindowsOnLayer(windowList, layer)) {
        auto windows = listAttribute(AXUIElementCreateApplication(pid), "AXWindows");
        if (!windows) continue;
        for (const auto& entry : *windows) {
            auto window = entry.asElement();
            auto frame = window ? engine.axFrameOf(window) : std::nullopt;
            if (!frame) continue;
            CGPoint centre{frame->midX(), frame->midY()};
            bool listed = std::any_of(frames.begin(), frames.end(), [&](const CGRect& listedFrame) {
                return CGRectContainsPoint(listedFrame, centre);
            });
            if (listed) result.formUnion(engine.walkVisibleElements(window, *frame));
        }
    }
    return result;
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

AccessibilityElementSet AXEngine2::frontmostWindowElements(pid_t pid, MenuBars menuBars) const {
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
    return walkVisibleElements(window, *frame, menuBars);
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

AccessibilityElementSet AXEngine2::notificationElements(const ValueList& windowList) const {
    auto result = notificationCenterElements();
    result.formUnion(listedWindowElements(*this, windowList, kNotificationWindowLayer));
    return result;
}

AccessibilityElementSet AXEngine2::notificationCenterElements() const {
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

AccessibilityElementSet AXEngine2::dockElements(const ValueList& windowList) const {
    auto result = dockApplicationElements();
    result.formUnion(listedWindowElements(*this, windowList, kCGDockWindowLevel));
    return result;
}

AccessibilityElementSet AXEngine2::dockApplicationElements() const {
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
