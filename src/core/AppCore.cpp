#include "core/AppCore.h"

namespace swisky {

AppCore& AppCore::shared() {
    static AppCore core;  // made once, on first use, safely against concurrent first use
    return core;
}

}  // namespace swisky
