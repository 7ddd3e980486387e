#pragma once

#include <optional>
#include <sys/types.h>
#include <vector>

#include "foundation/Geometry.h"
#include "platform/linux/x11/X11Connection.h"

// Matching an accessible window to an X client window by their frames; no X or D-Bus calls here.

namespace swisky {

// How far apart two frames are: the differences of their origins and sizes added up.
double frameDistance(const CGRect& a, const CGRect& b);

// Of the viewable windows of a process, the one whose frame is nearest `frame`; the first among
// equals. Both frames include the window manager's frame.
std::optional<X11ClientWindow> nearestClientWindow(const std::vector<X11ClientWindow>& clients, pid_t pid,
                                                   const CGRect& frame);

// Of the viewable windows of a process, the one whose own area is nearest `size` (for frames whose
// origin may be relative to the window); the active one first among equals.
std::optional<X11ClientWindow> nearestClientWindowInSize(const std::vector<X11ClientWindow>& clients, pid_t pid,
                                                         CGSize size, std::optional<X11WindowId> active);

// Whether a window covers the whole screen: a full-screen window has no frame around it.
bool coversScreen(const CGRect& frame, CGSize screen);

}  // namespace swisky
