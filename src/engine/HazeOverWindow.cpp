#include "engine/HazeOverWindow.h"

#include <string>
#include <utility>

#include "storedsettings/Settings.h"
#include "engine/OpeningSubject.h"
#include "platform/WindowList.h"
#include "platform/Workspace.h"

namespace swisky {

namespace {

// Our own process's backmost on-screen window outside the status layer, when we are frontmost
// (our settings window in front, say).
std::optional<CGWindowID> ourBackmostWindowNumber() {
    auto frontmost = NSWorkspace::frontmostApplication();
    if (!frontmost) return std::nullopt;
    auto windows = CGWindowListCopyWindowInfo(kCGWindowListOptionOnScreenOnly | kCGWindowListExcludeDesktopElements, 0);
    if (!windows) return std::nullopt;
    std::string format = "kCGWindowOwnerPID = " + std::to_string(frontmost->processIdentifier) +
                         " && kCGWindowLayer != " + std::to_string(kCGStatusWindowLevel);
    ValueList ours = filteredArrayUsingPredicate(*windows, format);
    if (ours.empty()) return std::nullopt;
    const Value number = ours.back().valueForKey(kCGWindowNumber);
    if (!number.isInteger()) return std::nullopt;
    return static_cast<CGWindowID>(*number.asInteger());
}

bool weAreFrontmost() {
    auto frontmost = NSWorkspace::frontmostApplication();
    return frontmost && frontmost->bundleIdentifier && *frontmost->bundleIdentifier == NSApplication::bundleIdentifier();
}

}  // namespace

HazeOverWindow::HazeOverWindow(CoreEngines engines)
    : engines_(std::move(engines)),
      panel_(Panel::create()),
      hazeOverWindowStyle_(Settings::hazeOverWindowStyle()),
      hazeOverWindowOpacity_(Settings::hazeOverWindowOpacity()) {
    panel_->setBackgroundColor(Qt::black);
    panel_->setIgnoresMouseEvents(true);
}

HazeOverWindow::~HazeOverWindow() = default;

void HazeOverWindow::apply(const CGRect& frame) {
    bool wholeScreen = hazeOverWindowStyle_.get() == HazeOverWindowStyle::fadeOutWholeScreen;
    panel_->setLevel(wholeScreen ? Panel::kScreenSaverLevel : Panel::kNormalLevel);
    panel_->setAlphaValue(hazeOverWindowOpacity_.get());
    panel_->setFrame(frame, true);
}

void HazeOverWindow::hazeOver() {
    const AXEngine2* axEngine = engines_.axEngine();
    DisplayEngine* heldDisplayEngine = engines_.displayEngine();
    if (!axEngine || !heldDisplayEngine) return;
    DisplayEngine& displayEngine = *heldDisplayEngine;

    auto subject = openingSubject(*axEngine, displayEngine);
    if (!subject) return;
    const std::optional<FocusedWindow>& window = subject->window;
    if (!window) {
        auto mainScreen = NSScreen::mainScreen();
        if (!mainScreen) return;
        apply(mainScreen->frame);
        panel_->orderFront();
        return;
    }
    if (window->isInFullScreenMode.value_or(true)) return;

    const auto windowNumber = static_cast<CGWindowID>(window->number);
    auto screen = displayEngine.screenOfWindow(window);
    if (!screen) {
        auto mainScreen = NSScreen::mainScreen();
        if (!mainScreen) return;
        apply(mainScreen->frame);
        panel_->orderBelow(windowNumber);
        return;
    }
    apply(screen->frame);
    orderBelowFrontmostWindow(windowNumber);
}

// Below the frontmost window, or below our own backmost window when we are frontmost ourselves.
void HazeOverWindow::orderBelowFrontmostWindow(CGWindowID windowNumber) {
    if (!weAreFrontmost()) {
        panel_->orderBelow(windowNumber);
        return;
    }
    if (auto ours = ourBackmostWindowNumber()) panel_->orderBelow(*ours);
}

}  // namespace swisky
