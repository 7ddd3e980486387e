#pragma once

#include <functional>

#include "accessibility/AXEngine2.h"
#include "display/DisplayEngine.h"

namespace swisky {

// How the opening's parts reach the accessibility and display engines the core holds. Asked at each
// use: the core makes them at its start and lets them go at its release, when the answer is null.
struct CoreEngines {
    std::function<const AXEngine2*()> axEngine;
    std::function<DisplayEngine*()> displayEngine;
};

}  // namespace swisky
