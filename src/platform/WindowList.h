#pragma once

#include <optional>
#include <string_view>

#include "foundation/Value.h"

namespace swisky {

inline constexpr const char* kCGWindowLayer = "kCGWindowLayer";
inline constexpr const char* kCGWindowBounds = "kCGWindowBounds";
inline constexpr const char* kCGWindowOwnerPID = "kCGWindowOwnerPID";
inline constexpr const char* kCGWindowOwnerName = "kCGWindowOwnerName";
inline constexpr const char* kCGWindowNumber = "kCGWindowNumber";
inline constexpr const char* kCGWindowAlpha = "kCGWindowAlpha";
inline constexpr const char* kCGWindowName = "kCGWindowName";

inline constexpr int kCGWindowListOptionOnScreenOnly = 1;
inline constexpr int kCGWindowListExcludeDesktopElements = 16;
inline constexpr int kCGStatusWindowLevel = 25;
inline constexpr int kCGDockWindowLevel = 20;
// Desktops without a notification centre list their notification windows on a layer of their own,
// between the docks and the status layer.
inline constexpr int kNotificationWindowLayer = 23;

// Builds a window bounds dictionary ("X", "Y", "Width", "Height"), top-left origin.
ValueDict windowBoundsDictionary(const CGRect& bounds);
// Reads a window bounds dictionary back; absent when a key is missing or not a number.
std::optional<CGRect> rectFromWindowBounds(const Value& bounds);

// The on-screen window-information dictionaries, front to back; absent when the list cannot be read.
std::optional<ValueList> CGWindowListCopyWindowInfo(int options, std::uint32_t relativeToWindow);

// The dictionaries that match a predicate format text; a text that cannot be parsed matches nothing.
ValueList filteredArrayUsingPredicate(const ValueList& list, std::string_view format);

}  // namespace swisky
