#pragma once

#include "platform/sim/SimNode.h"
#include "platform/Workspace.h"

namespace swisky {

// A running process of a SimDesktop: the handle of its application element, plus windows and bars.
class SimProcess : public SimNode {
public:
    SimProcess() = default;
    SimProcess(SimDesktop* desktop, SimNodeId application, pid_t pid) : SimNode(desktop, application), pid_(pid) {}

    pid_t pid() const { return pid_; }
    NSRunningApplication runningApplication() const;

    // A window (role "AXWindow" unless given) appended to "AXWindows" and "AXChildren"; the first
    // one also becomes "AXFocusedWindow" and "AXMainWindow" unless those are already set.
    SimNode addWindow(const ValueDict& attributes = {});
    // A menu bar node (role "AXMenuBar" unless given) stored in "AXMenuBar" (or "AXExtrasMenuBar" for the status items).
    SimNode addMenuBar(const ValueDict& attributes = {});
    SimNode addExtrasMenuBar(const ValueDict& attributes = {});

    // The process ends: it leaves the running applications and its elements turn invalid.
    void quit();

private:
    pid_t pid_ = -1;
};

}  // namespace swisky
