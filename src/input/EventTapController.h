#pragma once

#include <memory>

#include "accessibility/AccessibilityElement.h"
#include "platform/Events.h"
#include "foundation/RunLoop.h"
#include "foundation/Setting.h"
#include "platform/Workspace.h"

namespace swisky {

class InspectorPopover;

// What the tap does with one event.
enum class TappedEventAction {
    pass,
    swallow,
    hideTheInputAndPass,
    inspectAndPass,          // pass it, and inspect the gathered element under the pointer
    enableTapAndSwallow,     // the system switched the tap off for taking too long
};

// The tap's policy: it acts only while The Input is shown.
TappedEventAction tappedEventAction(CGEventType type, bool theInputShown, bool preventScrollingWhenSwisking);

// The global watch of scrolls and pointer moves while The Input is shown: a scroll closes The Input
// and goes on (or is swallowed when the user blocks scrolling), a pointer move over a gathered element
// shows the inspector. Made once by the core; its presence means the tap exists. Main thread.
struct EventTapController {
    // Scroll-wheel and mouse-moved events.
    static constexpr CGEventMask kEventMask = 0x400020;

    CGEventTapCallBack eventTapCallback;

    // Creates the tap (the process ends when it cannot), stores it in eventTap(), and makes the
    // inspector's popover.
    EventTapController();
};

// Process-wide slots, kept for the process.
CFMachPortRef& eventTap();
std::unique_ptr<InspectorPopover>& inspectorPopover();
TimerRef& inspectorTimer();

// Creates the tap on the main run loop; ends the process with "big issue: can't create event tap"
// when the system refuses.
CFMachPortRef createEventTap(CGEventTapCallBack callback);
CGEventRef eventTapCallback(CGEventType type, const CGEventRef& event);
CGEventRef handleTappedEvent(CGEventType type, const CGEventRef& event);

// Marks the element like a primary Target and shows the popover below it; nothing while The Input is hidden.
void showInspector(const AccessibilityElement& element);

// Where the window system delivers scrolls before the tap sees them, the tap is told ahead of time:
// it swallows scrolls while The Input is shown and the user blocks scrolling. Run when either changes.
void updateScrollSwallowing();

// The Input was shown or hidden: the scroll swallowing follows at once, and the inspector's popover
// goes with The Input. Called by The Input itself; its session-bus signals are for other programs
// (ours came back too late: a scroll just after an opening went through).
void theInputVisibilityChanged();

}  // namespace swisky
