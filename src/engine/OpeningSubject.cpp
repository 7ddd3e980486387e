#include "engine/OpeningSubject.h"

#include "display/Common2.h"
#include "display/DisplayAccessibilityReads.h"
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
    // The main thread asks only what is known already; the opening reads the rest off it.
    KnownAnswersOnly knownOnly;
    if (keepsNonActivatingPanel(*application->bundleIdentifier))
        return OpeningSubject{displayEngine.focusedWindow(), focusedPID, true};
    return OpeningSubject{displayEngine.mainWindow(), frontmostApplicationPID(), false};
}

std::optional<FocusedWindow> openingWindowRead(const OpeningSubject& subject, double firstScreenHeight,
                                               const DisplayEngineProtocol& displayEngine) {
    AXUIElementRef window = subject.byFocusedWindow ? displayReads::focusedApplicationWindow()
                                                    : displayReads::frontmostApplicationMainWindow();
    return displayReads::windowRecordRead(window, firstScreenHeight,
                                          [&] { return displayEngine.windowNumber(window); });
}

}  // namespace swisky
