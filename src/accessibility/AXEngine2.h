#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "accessibility/AccessibilityElement.h"
#include "accessibility/AccessibilityElementRole.h"
#include "foundation/Geometry.h"
#include "foundation/Value.h"

namespace swisky {

// The stateless accessibility reader: no fields, so copies are free and every thread may use its
// own. Each group of operations lives in its own .cpp file.
// Whether a walk takes in the menu bars it meets. On Linux an application's menu bar is part of its
// window, so the window's walk is where the App Menus switch leaves it out.
enum class MenuBars { takenIn, leftOut };

struct AXEngine2 {
    // --- element model (AXEngine2Elements.cpp) ---------------------------------------------------

    // The attributes read of each element for its record, in one request (benchmarks and tests that
    // stand in for the builder ask the same).
    static const std::vector<std::string>& elementRecordAttributes();
    // One record per platform element; absent when the attribute request itself fails.
    std::optional<AccessibilityElement> accessibilityElementFromAXUIElement(const AXUIElementRef& element) const;
    // Absent for an absent element or an unreadable role; unknown role texts give someOtherShit.
    std::optional<AccessibilityElementRole> axRoleOf(const AXUIElementRef& element) const;
    // Position and size in accessibility coordinates; absent for an absent element or a failed request.
    std::optional<CGRect> axFrameOf(const AXUIElementRef& element) const;

    // --- visible-tree walk (AXEngine2Walk.cpp) ----------------------------------------------------

    // The controls under a node whose frames meet the clip (accessibility coordinates), in pre-order,
    // without layout containers. Finite even for a tree in which a descendant leads back to an ancestor.
    // A menu bar left out is not read at all: neither it nor anything under it is included.
    AccessibilityElementSet walkVisibleElements(const AXUIElementRef& node, const CGRect& clip,
                                                MenuBars menuBars = MenuBars::takenIn) const;
    // The node's child references in the platform's order: visible rows for tables and outlines,
    // visible children (or the navigation order) for the rest; empty when unreadable.
    std::vector<AXUIElementRef> navigableChildren(const AccessibilityElement& record, const AXUIElementRef& node) const;

    // --- element sources (AXEngine2Sources.cpp) --------------------------------------------------

    // The process that has the accessibility focus.
    std::optional<pid_t> focusedApplicationPID() const;
    // The front window of a process, walked.
    AccessibilityElementSet frontmostWindowElements(pid_t pid, MenuBars menuBars = MenuBars::takenIn) const;
    // The top-level items of the menu bar of the application that owns it.
    AccessibilityElementSet appMenuElements() const;
    // The status items of every application with a status-layer window in the list, sorted by x.
    AccessibilityElementSet statusItemElements(const ValueList& windowList) const;
    // The notification windows, walked: the notification centre's, then those the window list shows on
    // the notification layer, of whichever application (a desktop's notification daemon).
    AccessibilityElementSet notificationElements(const ValueList& windowList) const;
    // The Dock: one level of the Dock application's items, then the dock windows the window list shows
    // on the Dock's layer (bottom and side panels, docks), walked.
    AccessibilityElementSet dockElements(const ValueList& windowList) const;

private:
    AccessibilityElementSet notificationCenterElements() const;
    AccessibilityElementSet dockApplicationElements() const;
};

}  // namespace swisky
