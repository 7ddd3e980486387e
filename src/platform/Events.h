#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "foundation/Geometry.h"

namespace swisky {

enum class CGEventType : std::uint32_t {
    null = 0,
    leftMouseDown = 1,
    leftMouseUp = 2,
    rightMouseDown = 3,
    rightMouseUp = 4,
    mouseMoved = 5,
    leftMouseDragged = 6,
    rightMouseDragged = 7,
    keyDown = 10,
    keyUp = 11,
    flagsChanged = 12,
    scrollWheel = 22,
    tapDisabledByTimeout = 0xFFFFFFFE,
    tapDisabledByUserInput = 0xFFFFFFFF,
};

enum class CGMouseButton : std::uint32_t { left = 0, right = 1, center = 2 };

using CGEventFlags = std::uint64_t;
inline constexpr CGEventFlags kCGEventFlagMaskSecondaryFn = 0x800000;
inline constexpr CGEventFlags kCGEventFlagMaskControl = 0x40000;
inline constexpr CGEventFlags kCGEventFlagMaskAlternate = 0x80000;
inline constexpr CGEventFlags kCGEventFlagMaskShift = 0x20000;
inline constexpr CGEventFlags kCGEventFlagMaskCommand = 0x100000;

using CGKeyCode = std::uint16_t;

enum class CGEventField : std::uint32_t {
    mouseEventClickState = 1,
    keyboardEventKeycode = 9,
};

enum class CGEventTapLocation : std::uint32_t { hid = 0, session = 1, annotatedSession = 2 };

// A synthesised or observed input event. Mouse points are global, origin at the first screen's top left.
struct CGEvent {
    CGEventType type = CGEventType::null;
    CGPoint location;
    CGMouseButton button = CGMouseButton::left;
    CGKeyCode keyCode = 0;
    CGEventFlags flags = 0;
    std::map<CGEventField, std::int64_t> fields;
    // Scroll and pointer-move deltas, for events the tap observes.
    double deltaX = 0;
    double deltaY = 0;

    bool operator==(const CGEvent&) const = default;
};
using CGEventRef = std::shared_ptr<CGEvent>;

// The source is always "none" (nullptr) in Swisky; it is kept so calls read as the platform's.
CGEventRef CGEventCreateMouseEvent(std::nullptr_t source, CGEventType type, CGPoint point, CGMouseButton button);
CGEventRef CGEventCreateKeyboardEvent(std::nullptr_t source, CGKeyCode keyCode, bool keyDown);
void CGEventSetIntegerValueField(const CGEventRef& event, CGEventField field, std::int64_t value);
std::int64_t CGEventGetIntegerValueField(const CGEventRef& event, CGEventField field);
void CGEventSetFlags(const CGEventRef& event, CGEventFlags flags);
CGEventFlags CGEventGetFlags(const CGEventRef& event);
CGEventType CGEventGetType(const CGEventRef& event);
CGPoint CGEventGetLocation(const CGEventRef& event);
// Posts at the given tap; a null event posts nothing.
void CGEventPost(CGEventTapLocation tap, const CGEventRef& event);

// The event tap: the callback gets each observed event and returns it to pass it on, or null to drop it.
using CGEventMask = std::uint64_t;
inline constexpr CGEventMask CGEventMaskBit(CGEventType type) { return CGEventMask{1} << static_cast<std::uint32_t>(type); }
using CGEventTapCallBack = std::function<CGEventRef(CGEventType type, const CGEventRef& event)>;

class EventTap {
public:
    virtual ~EventTap() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    // Where the window system hands an event to applications before the tap sees it (X11), a tap
    // that is going to swallow scroll-wheel events says so beforehand: from then until told
    // otherwise, and while enabled, scrolls reach no application. Elsewhere the answer suffices.
    virtual void setSwallowsScrollWheel(bool swallow) { swallowsScrollWheel_ = swallow; }
    bool swallowsScrollWheel() const { return swallowsScrollWheel_; }

private:
    bool swallowsScrollWheel_ = false;
};
using CFMachPortRef = std::shared_ptr<EventTap>;

// Null when the tap cannot be created.
CFMachPortRef CGEventTapCreate(CGEventMask mask, CGEventTapCallBack callback);
void CGEventTapEnable(const CFMachPortRef& tap, bool enable);
bool CGEventTapIsEnabled(const CFMachPortRef& tap);
void CGEventTapSetSwallowsScrollWheel(const CFMachPortRef& tap, bool swallow);

// The pointer location, origin at the bottom left of the first screen.
CGPoint NSEventMouseLocation();

}  // namespace swisky
