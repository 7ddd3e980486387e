#pragma once

#include "foundation/Geometry.h"
#include "platform/Workspace.h"

namespace swisky {

// One screen's frame (bottom-left origin), as numbers and as the rectangle.
struct Screen {
    double minX = 0;
    double minY = 0;
    double width = 0;
    double height = 0;
    CGRect frame;

    Screen() = default;
    explicit Screen(const CGRect& rect)
        : minX(rect.minX()), minY(rect.minY()), width(rect.width()), height(rect.height()), frame(rect) {}
    explicit Screen(const NSScreen& screen) : Screen(screen.frame) {}

    friend bool operator==(const Screen& a, const Screen& b) {
        return a.minX == b.minX && a.minY == b.minY && a.width == b.width && a.height == b.height &&
               CGRectEqualToRect(a.frame, b.frame);
    }
};

}  // namespace swisky
