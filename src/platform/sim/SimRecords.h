#pragma once

#include <string>
#include <sys/types.h>

#include "foundation/Value.h"
#include "platform/WindowList.h"
#include "platform/Workspace.h"

namespace swisky {

// One action performed on an element, as the desktop logged it.
struct SimAction {
    AXUIElementRef element;
    std::string action;
    AXError result = kAXErrorSuccess;
};

// One attribute write, as the desktop logged it; applied only when the result is success and the
// attribute does not ignore writes.
struct SimWrite {
    AXUIElementRef element;
    std::string attribute;
    Value value;
    AXError result = kAXErrorSuccess;
};

struct SimAnnouncement {
    std::string text;
    NSAccessibilityPriorityLevel priority = NSAccessibilityPriorityLevel::medium;
    bool operator==(const SimAnnouncement&) const = default;
};

// One entry of the on-screen window list. Bounds are top-left origin; an empty owner name takes
// the name of the owning process.
struct SimWindowInfo {
    CGWindowID number = 0;
    pid_t ownerPID = -1;
    CGRect bounds;
    int layer = 0;
    std::string ownerName;
};

}  // namespace swisky
