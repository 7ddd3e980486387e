#include "engine/SwiskyEngine.h"

#include "core/AppCore.h"
#include "core/Settings.h"
#include "engine/AnnouncementText.h"
#include "engine/OpeningSubject.h"
#include "engine/TargetView.h"
#include "platform/Workspace.h"

namespace swisky {

namespace {

CGRect bottomLeftFrame(const FocusedWindow& window) {
    return CGRectMake(window.minX, window.maxY - window.height, window.width, window.height);
}

}  // namespace

SwiskyEngine::SwiskyEngine(SearchEngine searchEngine)
    : allowCyclingThroughTargets_(Settings::allowCyclingThroughTargets()),
      repositionMouseAfterClick_(Settings::repositionMouseAfterClick()),
      hazeOverWindowStyle_(Settings::hazeOverWindowStyle()),
      searchEngine_(std::move(searchEngine)) {}

void SwiskyEngine::prepareCanvas() {
    const auto& axEngine = AppCore::shared().axEngine;
    if (!axEngine) return;
    auto subject = openingSubject(*axEngine, displayEngine_);
    if (!subject) return;
    axFrontmostApplicationPID_ = subject->pid;

    if (!subject->window) return;
    auto screen = displayEngine_.screenOfWindow(subject->window);
    if (!screen) return;

    // Without separate spaces a window may reach over several screens; its Targets must all show.
    CGRect canvasFrame = screen->frame;
    if (!displayEngine_.screensHaveSeparateSpaces())
        canvasFrame = CGRectUnion(screen->frame, bottomLeftFrame(*subject->window));
    canvas_.setFrame(canvasFrame, true);
    canvas_.orderFrontRegardless();

    if (hazeOverWindowStyle_.get() != HazeOverWindowStyle::onlyTargets) {
        hazeOverWindow_.setFrame(screen->frame, true);
        hazeOverWindow_.hazeOver();
    }
}

void SwiskyEngine::showTargets(const AccessibilityElementSet& elements) {
    primaryTarget_.reset();
    if (!elements.empty()) canvas_.setNeedsDisplay();
    std::size_t position = 0;
    for (const auto& element : elements) {
        CGRect canvasFrame = canvas_.frame();
        auto origin = displayEngine_.targetOrigin(element, CGPoint{canvasFrame.minX(), canvasFrame.minY()});
        if (!origin) return;  // no screen at all: nothing further can be placed, nor shown

        bool isPrimary = position == 0;
        CGSize size = element.size();
        auto* view = new TargetView(CGRectMake(origin->x, origin->y, size.width, size.height), isPrimary,
                                    canvas_.contentView());
        canvas_.addSubview(view);
        Target target{element, view};
        if (isPrimary) {
            primaryTarget_ = target;
            if (NSWorkspace::isVoiceOverEnabled()) announcePrimaryTarget();
        }
        targets_.append(std::move(target));
        ++position;
    }
    canvas_.orderFrontRegardless();
}

void SwiskyEngine::removeTargets() {
    canvas_.removeAllSubviews();
    targets_.removeAll();
}

void SwiskyEngine::reset() {
    axFrontmostApplicationPID_.reset();
    canvas_.removeAllSubviews();
    canvas_.orderOut();
    hazeOverWindow_.fadeOut();
    displayEngine_.forgetFocusedObjects();
    allElements_.removeAll();
    targets_.removeAll();
    // Its view is gone with the canvas's subviews; no action may reach a Target of a past opening.
    primaryTarget_.reset();
    Canvas& inspector = inspectorCanvas();
    inspector.removeAllSubviews();
    inspector.orderOut();
}

void SwiskyEngine::announcePrimaryTarget() {
    if (!primaryTarget_) return;
    NSAccessibilityPostAnnouncement(announcementText(primaryTarget_->element), NSAccessibilityPriorityLevel::high);
}

}  // namespace swisky
