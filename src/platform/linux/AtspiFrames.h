#pragma once

#include <unordered_map>

#include "platform/linux/AtspiNode.h"

namespace swisky {

// A frame that says something: mapped, with a size (toolkits answer -1 everywhere, or an empty size,
// for objects they have not laid out).
bool hasUsableExtents(const AtspiNode& node);

// Some applications embed one toolkit's controls in another's, and the embedded ones report their
// frames from another origin: LibreOffice's own controls (toolbars, document, status bar) inside its
// GTK window leave out the GTK menu bar above them and come out a menu bar's height too high. The
// seam shows where an element has exactly its parent's size but not its origin: the parent's frame
// is the one that matches the screen, so the element's subtree moves by the difference, until a
// seam back into the window's own toolkit moves it again. Walks down from the window.
void reconcileFrames(const AtspiRef& window, std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>& nodes);

}  // namespace swisky
