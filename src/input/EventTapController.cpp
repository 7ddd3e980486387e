#include "input/EventTapController.h"

#include <cstdio>
#include <cstdlib>

#include "core/AppCore.h"
#include "storedsettings/Settings.h"
#include "engine/Canvas.h"
#include "engine/SwiskyEngine.h"
#include "engine/TargetView.h"
#include "input/InspectorPopover.h"
#include "input/TheInput.h"
#include "input/TheInspectorView.h"
#include "foundation/UserDefaults.h"

namespace swisky {

namespace {

// The Input and the engine of the core, when both exist and The Input is shown.
bool theInputShown() {
    auto& core = AppCore::shared();
    return core.theInput && core.swiskyEngine && core.theInput->isVisible();
}

void scheduleInspector(const AccessibilityElement& element) {
    if (auto& timer = inspectorTimer()) timer->invalidate();
    inspectorTimer() = RunLoop::main().scheduledTimer(0, false, [element](Timer&) { showInspector(element); });
}

// The scroll grab follows the user's choice (The Input's showing and hiding tell it themselves).
void observeTheSetting() {
    const auto key = Settings::preventScrollingWhenSwisking().key();
    UserDefaults::standard().observe([key](const std::string& changed) {
        if (changed == key) RunLoop::main().runSoon(updateScrollSwallowing);
    });
}

}  // namespace

TappedEventAction tappedEventAction(CGEventType type, bool theInputShown, bool preventScrollingWhenSwisking) {
    switch (type) {
    case CGEventType::scrollWheel:
        if (!theInputShown) return TappedEventAction::pass;
        return preventScrollingWhenSwisking ? TappedEventAction::swallow : TappedEventAction::hideTheInputAndPass;
    case CGEventType::mouseMoved:
        return theInputShown ? TappedEventAction::inspectAndPass : TappedEventAction::pass;
    case CGEventType::tapDisabledByTimeout:
        return TappedEventAction::enableTapAndSwallow;
    default:
        return TappedEventAction::swallow;
    }
}

CFMachPortRef& eventTap() {
    static CFMachPortRef tap;
    return tap;
}

std::unique_ptr<InspectorPopover>& inspectorPopover() {
    // Never destroyed: it may outlive the application object.
    static auto* popover = new std::unique_ptr<InspectorPopover>;
    return *popover;
}

TimerRef& inspectorTimer() {
    static TimerRef timer;
    return timer;
}

EventTapController::EventTapController() : eventTapCallback(swisky::eventTapCallback) {
    eventTap() = createEventTap(eventTapCallback);
    inspectorPopover() = std::make_unique<InspectorPopover>();
    observeTheSetting();
}

CFMachPortRef createEventTap(CGEventTapCallBack callback) {
    auto tap = CGEventTapCreate(EventTapController::kEventMask, std::move(callback));
    if (!tap) {
        std::fputs("big issue: can't create event tap\n", stderr);
        std::exit(EXIT_FAILURE);
    }
    return tap;
}

CGEventRef eventTapCallback(CGEventType type, const CGEventRef& event) { return handleTappedEvent(type, event); }

CGEventRef handleTappedEvent(CGEventType type, const CGEventRef& event) {
    bool shown = theInputShown();
    switch (tappedEventAction(type, shown, shown && Settings::preventScrollingWhenSwisking().get())) {
    case TappedEventAction::pass:
        return event;
    case TappedEventAction::swallow:
        return nullptr;
    case TappedEventAction::hideTheInputAndPass:
        AppCore::shared().theInput->hide();
        return event;
    case TappedEventAction::inspectAndPass:
        if (auto element = AppCore::shared().swiskyEngine->elementUnderMouse()) scheduleInspector(*element);
        return event;
    case TappedEventAction::enableTapAndSwallow:
        CGEventTapEnable(eventTap(), true);
        return nullptr;
    }
    return event;
}

void showInspector(const AccessibilityElement& element) {
    if (!theInputShown()) return;
    auto screens = NSScreen::screens();
    if (screens.empty()) return;
    double firstScreenHeight = screens.front().frame.size.height;

    Canvas& canvas = inspectorCanvas();
    canvas.removeAllSubviews();
    canvas.orderOut();
    CGRect frame = CGRectMake(element.position().x, firstScreenHeight - (element.position().y + element.size().height),
                              element.size().width, element.size().height);
    canvas.setFrame(frame, true);
    canvas.addSubview(new TargetView(CGRectMake(0, 0, frame.size.width, frame.size.height), true));
    canvas.orderFrontRegardless();

    if (auto& popover = inspectorPopover()) popover->show(new TheInspectorView(element), frame);
}

void updateScrollSwallowing() {
    CGEventTapSetSwallowsScrollWheel(eventTap(), theInputShown() && Settings::preventScrollingWhenSwisking().get());
}

void theInputVisibilityChanged() {
    updateScrollSwallowing();
    if (theInputShown()) return;
    if (auto& popover = inspectorPopover()) popover->close();
}

}  // namespace swisky
