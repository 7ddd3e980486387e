#include "platform/KeyEvents.h"

#include <QKeyEvent>

#include "platform/linux/EvdevKeyCodes.h"
#include "platform/linux/LinuxModifiers.h"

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
