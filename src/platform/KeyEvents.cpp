#include "platform/KeyEvents.h"

#include <QKeyEvent>

#include "platform/linux/x11/EvdevKeyCodes.h"
#include "platform/linux/x11/LinuxModifiers.h"

namespace swisky {

CGEventRef CGEventOfKeyEvent(const QKeyEvent& event) {
    if (event.nativeScanCode() == 0) return nullptr;
    auto keyCode = virtualKeyOfXKeyCode(event.nativeScanCode());
    if (!keyCode) return nullptr;
    auto cgEvent = CGEventCreateKeyboardEvent(nullptr, *keyCode, true);
    if (!cgEvent) return nullptr;
    CGEventSetFlags(cgEvent, eventFlagsOfXState(event.nativeModifiers()));
    return cgEvent;
}

}  // namespace swisky
