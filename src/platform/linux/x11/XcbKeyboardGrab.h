#pragma once

class QWidget;

// Taking the keyboard for one of our windows without taking the X input focus, so that the
// application under it stays active (its window keeps the focus and _NET_ACTIVE_WINDOW stays). The
// grab is made on Qt's own connection with the window that has the X focus as grab window, since a
// grab on our own window makes GTK (3.24) take the grab as a loss of focus; the key events then name
// that window, and are rewritten to ours before Qt reads them. The rewrite can go, and the grab move
// to our own window, once GTK keeps its focus through another client's grab. Main thread only.
namespace swisky::XcbKeyboardGrab {

// Grabs the keyboard for the window; answers false when another client holds it (or there is no X).
bool begin(QWidget* window);
void end();
bool isActive();
// The window the grab was made on (0 when none).
unsigned long grabWindow();

}  // namespace swisky::XcbKeyboardGrab
