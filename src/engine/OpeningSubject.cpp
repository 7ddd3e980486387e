#include "engine/OpeningSubject.h"

#include "display/Common2.h"
#include "platform/Workspace.h"

namespace swisky {

namespace {

bool keepsNonActivatingPanel(const std::string& bundleIdentifier) {
    return AppsWithNonActivatingPanelThatDoesNotHideAutomatically::bundleIdentifiers().contains(bundleIdentifier);
}

std::optional<pid_t> frontmostApplicationPID() {
    auto frontmost = NSWorkspace::frontmostApplication();
    if (!frontmost) return std::nullopt;
    return frontmost->processIdentifier;
}

}  // namespace

std::optional<OpeningSubject> openingSubject(const AXEngine2& axEngine, DisplayEngineProtocol& displayEngine) {
    auto focusedPID = axEngine.focusedApplicationPID();
    if (!focusedPID) return std::nullopt;
    auto application = NSRunningApplication::runningApplicationWithProcessIdentifier(*focusedPID);
    if (!application || !application->bundleIdentifier) return std::nullopt;
    if (keepsNonActivatingPanel(*application->bundleIdentifier))
        return OpeningSubject{displayEngine.focusedWindow(), focusedPID};
    return OpeningSubject{displayEngine.mainWindow(), frontmostApplicationPID()};
}

}  // namespace swisky
