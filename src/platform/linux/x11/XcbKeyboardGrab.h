#pragma once

class QWidget;

// Taking the keyboard for one of our windows without taking the X input focus, so that the
// application under it stays active (its window keeps the focus and _NET_ACTIVE_WINDOW stays). The
// grab is made on Qt's own connection with the window that has the X focus as grab window, since a
// grab on our own window makes GTK (3.24) take the grab as a loss of focus; the key events then name
// that window, and are rewritten to ours before Qt reads them. Over another of our own windows the
// grab is made on ours, since Qt gives keys to the window of ours it last saw take the focus. The
// rewrite can go, and the grab move to our own window, once GTK keeps its focus through another
// client's grab. Main thread only.
namespace swisky::XcbKeyboardGrab {

// Grabs the keyboard for the window; answers false when another client holds it (or there is no X).
bool begin(QWidget* window);
void end();
bool isActive();
// The window that had the X focus when the keyboard was taken (0 when none); the grab is made on it
// unless it is one of ours.
unsigned long focusWindow();

}  // namespace swisky::XcbKeyboardGrab
