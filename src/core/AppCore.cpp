#include "core/AppCore.h"

namespace swisky {

AppCore& AppCore::shared() {
    static AppCore core;  // made once, on first use, safely against concurrent first use
    return core;
}

CoreEngines AppCore::engines() {
    return {[this]() -> const AXEngine2* { return axEngine ? &*axEngine : nullptr; },
            [this]() -> DisplayEngine* { return displayEngine ? &*displayEngine : nullptr; }};
}

}  // namespace swisky
