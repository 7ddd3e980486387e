#include "settings/TargetsPreviews.h"

#include "core/AppCore.h"
#include "engine/SwiskyEngine.h"
#include "foundation/Tasks.h"

namespace swisky {

namespace {

constexpr double kColorPreviewSeconds = 1.28;
constexpr double kSliderPreviewSeconds = 0.28;

std::shared_ptr<SwiskyEngine> engine() { return AppCore::shared().swiskyEngine; }

// Gathers the engine's recorded process (-1 when none) off the main thread, makes the result the
// engine's elements back on the main thread, then runs `then` there.
void gatherIntoEngine(std::function<void()> then) {
    auto live = engine();
    if (!live) return;
    const pid_t pid = live->axFrontmostApplicationPID().value_or(-1);
    runTask(TaskPriority::high, [searchEngine = live->searchEngine(), pid, then = std::move(then)](const TaskHandle&) {
        auto gathered = searchEngine.gatherAllElements(pid);
        RunLoop::main().runSoon([gathered = std::move(gathered), then] {
            auto live = engine();
            if (!live) return;
            live->setAllElements(gathered);
            if (then) then();
        });
    });
}

void showEveryElementOf(SwiskyEngine& live, const TargetsPreviewStateRef& state) {
    state->elements = live.searchEngine().search(live.allElements(), "*");
    live.removeTargets();
    live.showTargets(state->elements);
}

void restart(TimerRef& slot, double seconds, std::function<void()> action) {
    if (slot) slot->invalidate();
    slot = RunLoop::main().scheduledTimer(seconds, false, [action = std::move(action)](Timer&) { action(); });
}

void resetEngine() {
    if (auto live = engine()) live->reset();
}

}  // namespace

TimerRef& targetsPreviewTimer() {
    static TimerRef timer;
    return timer;
}

TimerRef& hazePreviewTimer() {
    static TimerRef timer;
    return timer;
}

void targetsColorDidChange(TargetsColor color, const TargetsPreviewStateRef& state) {
    if (color == TargetsColor::custom) return;
    auto live = engine();
    if (!live) return;
    live->prepareCanvas();
    preloadElementsForPreview(state);
}

void preloadElementsForPreview(const TargetsPreviewStateRef& state) {
    RunLoop::main().runSoon([state] {
        gatherIntoEngine([state] { RunLoop::main().runSoon([state] { showTargetsPreview(state); }); });
    });
}

void showTargetsPreview(const TargetsPreviewStateRef& state) {
    auto live = engine();
    if (!live) return;
    showEveryElementOf(*live, state);
    restart(targetsPreviewTimer(), kColorPreviewSeconds, resetEngine);
}

void previewTargets(double, const TargetsPreviewStateRef& state) {
    auto& timer = targetsPreviewTimer();
    if (!timer || !timer->isValid()) {
        RunLoop::main().runSoon([state] {
            auto live = engine();
            if (!live) return;
            live->prepareCanvas();
            if (state->alreadyPreloaded) return;
            state->alreadyPreloaded = true;
            gatherIntoEngine({});
        });
    }
    auto live = engine();
    if (!live) return;
    showEveryElementOf(*live, state);
    restart(timer, kSliderPreviewSeconds, [state] { resetTargetsPreview(state); });
}

void resetTargetsPreview(const TargetsPreviewStateRef& state) {
    state->alreadyPreloaded = false;
    state->elements = {};
    resetEngine();
}

void previewHaze() {
    auto live = engine();
    if (!live) return;
    live->prepareCanvas();
    restart(hazePreviewTimer(), kSliderPreviewSeconds, resetEngine);
}

}  // namespace swisky
