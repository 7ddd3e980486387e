#pragma once

#include <unordered_map>
#include <vector>

#include "platform/linux/atspi/AtspiNode.h"

namespace swisky {

// GTK 4.8 marks every widget VISIBLE whether it is drawn or not, and has no SHOWING below its
// windows; a layer it lays over a sibling (an overlay's: a video's controls, shown only while the
// pointer moves over it) may be undrawn. The leaves of such layers: the showing members without
// members of their own under every child whose frame covers part of an earlier sibling's, at most
// kMaxOverlaidLeaves of them.
inline constexpr std::size_t kMaxOverlaidLeaves = 64;
std::vector<AtspiRef> overlaidLeaves(const std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>& nodes);

// Those of the asked nodes that their toolkit does not find at their own centre (pickedAtCentre
// read, false) stop showing: it draws nothing there.
void hideUnpicked(std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>& nodes, const std::vector<AtspiRef>& asked);

}  // namespace swisky
