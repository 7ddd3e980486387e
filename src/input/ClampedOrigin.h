#pragma once

#include "display/FocusedObject.h"
#include "display/FocusedWindow.h"
#include "display/Screen.h"
#include "foundation/Geometry.h"

namespace swisky {

// Where The Input's bottom-left corner goes to open just above an object (a window's, an input's
// top-left corner, or the pointer), left-aligned with it, for a panel of the given size. The left and
// right screen edges bound x (a panel wider than the screen is aligned to the right edge); only the
// top edge bounds y, so a panel may stay below the bottom of the screen.
template <FocusedObject Anchor>
CGPoint clampedOrigin(const Anchor& anchor, const Screen& screen, CGSize panelSize) {
    const double px = anchor.minX, py = anchor.maxY;
    const double w = panelSize.width, h = panelSize.height;
    double x = px < screen.minX ? screen.minX : (px + w < screen.minX + screen.width ? px : screen.minX + screen.width - w);
    double y = py + h > screen.minY + screen.height ? screen.minY + screen.height - h : py;
    return {x, y};
}

inline CGPoint clampedOriginAboveWindow(const FocusedWindow& window, const Screen& screen, CGSize panelSize) {
    return clampedOrigin(window, screen, panelSize);
}

}  // namespace swisky
