#pragma once

class QMenu;

namespace swisky {

// Makes the key equivalents a menu shows act while it is open: Qt matches no shortcut of an action
// that sits in a popup menu of its own, so Ctrl+Q beside "Quit" would be shown and do nothing. The
// pressed combination triggers the enabled item that shows it, after the menu has closed.
void actOnKeyEquivalents(QMenu& menu);

}  // namespace swisky
