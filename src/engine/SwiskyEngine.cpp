#include "engine/SwiskyEngine.h"

#include <chrono>

#include "storedsettings/Settings.h"
#include "engine/AnnouncementText.h"
#include "engine/OpeningSubject.h"
#include "engine/TargetView.h"
#include "foundation/ReadWithPatience.h"
#include "platform/Workspace.h"

namespace swisky {

namespace {

// How long an opening waits for an application to say which window is in front and where: a live
// application answers in a few milliseconds.
constexpr std::chrono::milliseconds kWindowPatience{50};

CGRect bottomLeftFrame(const FocusedWindow& window) {
    return CGRectMake(window.minX, window.maxY - window.height, window.width, window.height);
}

}  // namespace

SwiskyEngine::SwiskyEngine(SearchEngine searchEngine, CoreEngines engines)
    : engines_(engines),
      allowCyclingThroughTargets_(Settings::allowCyclingThroughTargets()),
      repositionMouseAfterClick_(Settings::repositionMouseAfterClick()),
      hazeOverWindowStyle_(Settings::hazeOverWindowStyle()),
      hazeOverWindow_(std::move(engines)),
      searchEngine_(std::move(searchEngine)) {}

SwiskyEngine::~SwiskyEngine() {
    if (windowRead_) windowRead_->wait();
}

void SwiskyEngine::prepareCanvas(std::function<void()> afterLateWindow) {
    const AXEngine2* axEngine = engines_.axEngine();
    if (!axEngine) return;
    auto subject = openingSubject(*axEngine, displayEngine_);
    if (!subject) return;
    axFrontmostApplicationPID_ = subject->pid;

    if (!subject->window) subject->window = readWindow(*subject, std::move(afterLateWindow));
    if (subject->window) showCanvasOver(*subject->window);
}

// A window the main thread could not tell (an application not read in the background yet): a live
// application answers within the patience; otherwise the opening goes on without it, and the
// canvas, then whatever waits on the window, follow when it comes, if the opening still lasts.
std::optional<FocusedWindow> SwiskyEngine::readWindow(const OpeningSubject& subject,
                                                      std::function<void()> afterLateWindow) {
    auto first = displayEngine_.firstScreen();
    if (!first) return std::nullopt;
    auto cache = [this, byFocusedWindow = subject.byFocusedWindow](const FocusedWindow& window) {
        if (byFocusedWindow) displayEngine_.setCachedFocusedWindow(window);
        else displayEngine_.setCachedMainWindow(window);
    };
    auto late = [this, cache, afterLateWindow = std::move(afterLateWindow), opening = resets_,
                 alive = std::weak_ptr<int>(lifetime_)](const std::optional<FocusedWindow>& window) {
        if (alive.expired() || opening != resets_ || !window) return;
        cache(*window);
        showCanvasOver(*window);
        if (afterLateWindow) afterLateWindow();
    };
    auto read = readWithPatience<std::optional<FocusedWindow>>(
        [subject, height = first->height, display = displayEngine_] { return openingWindowRead(subject, height, display); },
        kWindowPatience, std::move(late));
    windowRead_ = read.task;
    if (!read.answer || !*read.answer) return std::nullopt;
    cache(**read.answer);
    return *read.answer;
}

void SwiskyEngine::showCanvasOver(const FocusedWindow& window) {
    auto screen = displayEngine_.screenOfWindow(window);
    if (!screen) return;

    // Without separate spaces a window may reach over several screens; its Targets must all show.
    CGRect canvasFrame = screen->frame;
    if (!displayEngine_.screensHaveSeparateSpaces())
        canvasFrame = CGRectUnion(screen->frame, bottomLeftFrame(window));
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
    ++resets_;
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
