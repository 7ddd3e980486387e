#pragma once

#include <cstdint>
#include <optional>

#include "display/FocusedObject.h"
#include "foundation/Geometry.h"

namespace swisky {

// A window of another application: its window-server number (0 when unreadable), its top-left
// corner and size, and its frame, all bottom-left origin.
struct FocusedWindow {
    std::int64_t number = 0;
    double minX = 0;
    double maxY = 0;
    double width = 0;
    double height = 0;
    std::optional<bool> isInFullScreenMode;
    CGRect frame;

    FocusedWindow() = default;
    FocusedWindow(std::int64_t number, double minX, double maxY, double width, double height,
                  std::optional<bool> isInFullScreenMode, CGRect frame)
        : number(number), minX(minX), maxY(maxY), width(width), height(height),
          isInFullScreenMode(isInFullScreenMode), frame(frame) {}
    // The frame follows from the top-left corner and the size.
    FocusedWindow(std::int64_t number, std::optional<bool> isInFullScreenMode, double minX, double maxY, double width,
                  double height)
        : FocusedWindow(number, minX, maxY, width, height, isInFullScreenMode,
                        CGRectMake(minX, maxY - height, width, height)) {}

    bool operator==(const FocusedWindow&) const = default;
};
static_assert(FocusedObject<FocusedWindow>);

}  // namespace swisky
