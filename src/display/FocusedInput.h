#pragma once

#include "display/FocusedObject.h"

namespace swisky {

// The top-left corner of the focused text input (bottom-left origin).
struct FocusedInput {
    double minX = 0;
    double maxY = 0;
    bool operator==(const FocusedInput&) const = default;
};
static_assert(FocusedObject<FocusedInput>);

}  // namespace swisky
