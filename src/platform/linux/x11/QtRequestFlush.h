#pragma once

// What the main thread asks of the X server through Qt outside Qt's own X event handling (a timer
// step setting a window's opacity, say) waits in Qt's connection buffer: Qt's glib event dispatcher
// sends it only when X events come in, so the server may not see it until the user does something.
// Flushing Qt's connection whenever the main loop is about to sleep sends it at once.
namespace swisky {

// Call once on the main thread after the Qt application exists; later calls do nothing.
void flushQtRequestsBeforeEachWait();

}  // namespace swisky
