#include "display/DisplayEngine.h"

#include "platform/Accessibility.h"

namespace swisky {

std::optional<CGWindowID> DisplayEngine::windowNumber(const AXUIElementRef& window) const {
    CGWindowID number = 0;
    if (_AXUIElementGetWindow(window, number) != kAXErrorSuccess) return std::nullopt;
    return number;
}

}  // namespace swisky
