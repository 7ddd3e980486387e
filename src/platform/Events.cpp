#include "platform/Events.h"

#include "platform/Platform.h"

namespace swisky {

CGEventRef CGEventCreateMouseEvent(std::nullptr_t, CGEventType type, CGPoint point, CGMouseButton button) {
    auto event = std::make_shared<CGEvent>();
    event->type = type;
    event->location = point;
    event->button = button;
    return event;
}

CGEventRef CGEventCreateKeyboardEvent(std::nullptr_t, CGKeyCode keyCode, bool keyDown) {
    auto event = std::make_shared<CGEvent>();
    event->type = keyDown ? CGEventType::keyDown : CGEventType::keyUp;
    event->keyCode = keyCode;
    event->fields[CGEventField::keyboardEventKeycode] = keyCode;
    return event;
}

void CGEventSetIntegerValueField(const CGEventRef& event, CGEventField field, std::int64_t value) {
    if (!event) return;
    event->fields[field] = value;
    if (field == CGEventField::keyboardEventKeycode) event->keyCode = static_cast<CGKeyCode>(value);
}

std::int64_t CGEventGetIntegerValueField(const CGEventRef& event, CGEventField field) {
    if (!event) return 0;
    if (field == CGEventField::keyboardEventKeycode) return event->keyCode;
    auto it = event->fields.find(field);
    return it == event->fields.end() ? 0 : it->second;
}

void CGEventSetFlags(const CGEventRef& event, CGEventFlags flags) {
    if (event) event->flags = flags;
}

CGEventFlags CGEventGetFlags(const CGEventRef& event) { return event ? event->flags : 0; }
CGEventType CGEventGetType(const CGEventRef& event) { return event ? event->type : CGEventType::null; }
CGPoint CGEventGetLocation(const CGEventRef& event) { return event ? event->location : CGPoint{}; }

void CGEventPost(CGEventTapLocation, const CGEventRef& event) {
    if (event) Platform::current().windowServer().post(*event);
}

CFMachPortRef CGEventTapCreate(CGEventMask mask, CGEventTapCallBack callback) {
    return Platform::current().windowServer().createEventTap(mask, std::move(callback));
}

void CGEventTapEnable(const CFMachPortRef& tap, bool enable) {
    if (tap) tap->setEnabled(enable);
}

bool CGEventTapIsEnabled(const CFMachPortRef& tap) { return tap && tap->isEnabled(); }

void CGEventTapSetSwallowsScrollWheel(const CFMachPortRef& tap, bool swallow) {
    if (tap) tap->setSwallowsScrollWheel(swallow);
}

CGPoint NSEventMouseLocation() { return Platform::current().windowServer().mouseLocation(); }

}  // namespace swisky
