#pragma once

#include <vector>

// Window-server moves for our own panels that Qt does not offer. No Xlib here (see X11Connection.h).

namespace swisky::X11PanelStacking {

using WindowId = unsigned long;

// Whether a compositing manager runs on the default screen (owner of _NET_WM_CM_S<n>).
bool compositorRunning();

// Puts our top-level window directly below the top-level window that holds `other` (a client
// window is framed by the window manager: the frame is what is stacked). Answers false when
// `other` is unknown. An override-redirect window is restacked directly; a managed one through
// the window manager (_NET_RESTACK_WINDOW).
bool restackBelow(WindowId ours, WindowId other);

// Raises our top-level window above every sibling.
void raise(WindowId ours);

// The child of the root that holds the window (its frame when managed), 0 when unknown.
WindowId topLevelOf(WindowId window);
// The root's children, back to front.
std::vector<WindowId> stackingOrder();

}  // namespace swisky::X11PanelStacking
