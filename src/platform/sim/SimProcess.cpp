#include "platform/sim/SimProcess.h"

#include "platform/sim/SimDesktop.h"

namespace swisky {

NSRunningApplication SimProcess::runningApplication() const {
    for (const auto& application : desktop().runningApplications())
        if (application.processIdentifier == pid_) return application;
    return NSRunningApplication{pid_, std::nullopt, std::nullopt};
}

namespace {

ValueDict withRole(ValueDict attributes, const char* role) {
    attributes.try_emplace("AXRole", role);
    return attributes;
}

}  // namespace

SimNode SimProcess::addWindow(const ValueDict& attributes) {
    SimNode window = addNode(withRole(attributes, "AXWindow"));
    window.set("AXParent", element());
    appendTo("AXWindows", window);
    appendTo("AXChildren", window);
    if (value("AXFocusedWindow").isNull()) set("AXFocusedWindow", window.element());
    if (value("AXMainWindow").isNull()) set("AXMainWindow", window.element());
    return window;
}

SimNode SimProcess::addMenuBar(const ValueDict& attributes) {
    SimNode bar = addNode(withRole(attributes, "AXMenuBar"));
    set("AXMenuBar", bar.element());
    return bar;
}

SimNode SimProcess::addExtrasMenuBar(const ValueDict& attributes) {
    SimNode bar = addNode(withRole(attributes, "AXMenuBar"));
    set("AXExtrasMenuBar", bar.element());
    return bar;
}

void SimProcess::quit() { desktop().quit(pid_); }

}  // namespace swisky
