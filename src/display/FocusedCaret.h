#pragma once

#include "display/FocusedObject.h"

namespace swisky {

// The left and top edge of the bounds of the selected text (bottom-left origin).
struct FocusedCaret {
    double minX = 0;
    double maxY = 0;
    bool operator==(const FocusedCaret&) const = default;
};
static_assert(FocusedObject<FocusedCaret>);

}  // namespace swisky
