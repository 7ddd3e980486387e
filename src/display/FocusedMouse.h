#pragma once

#include "display/FocusedObject.h"

namespace swisky {

// The pointer location itself (bottom-left origin).
struct FocusedMouse {
    double minX = 0;
    double maxY = 0;
    bool operator==(const FocusedMouse&) const = default;
};
static_assert(FocusedObject<FocusedMouse>);

}  // namespace swisky
