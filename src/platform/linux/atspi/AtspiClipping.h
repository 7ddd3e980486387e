#pragma once

#include <optional>
#include <unordered_map>

#include "platform/linux/atspi/AtspiNode.h"
#include "platform/linux/atspi/AtspiToolkitRules.h"

namespace swisky {

// Which containers of a window cut their members to their own frames, where their roles do not tell
// (each node's clipsMembers), from what the window's snapshot already holds: no call of its own.
// - A web page (below a browser's document): only what scrolls or hides its overflow cuts what it
//   holds; a table, list or group may let a member stand outside (a row's menu hanging below the
//   table, a date picker). Browsers tell neither overflow nor scrolling on the bus, but they stop
//   reporting as showing a member scrolled or cut wholly out of its box: a container with such a
//   member whose frame lies in the page's view (so that only the container can hide it) cuts, the
//   others do not.
// - Qt: a widget draws its members inside its own frame, so every container cuts. A member that a
//   later one covers across its whole height or width (a tab under its bar's scroll arrows) keeps
//   only the part left uncovered, or stops showing.
// Walks down from the window, bounded in depth; a node reached twice is visited once.
void markClippingContainers(const AtspiRef& window, std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>& nodes,
                            const AtspiToolkitRules& rules);

// What is left of a frame beside a cover that spans it across (all of it, or one edge of it); the frame
// as it is where the cover lies inside it or leaves two parts. Empty when covered whole.
CGRect uncoveredPart(const CGRect& frame, const CGRect& cover);

}  // namespace swisky
