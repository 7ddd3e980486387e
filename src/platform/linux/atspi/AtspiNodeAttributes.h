#pragma once

#include <string_view>

#include "foundation/Value.h"
#include "platform/linux/atspi/AtspiNode.h"

namespace swisky {

// The AX attributes of an accessible object, made from its AT-SPI facts. The same rules serve a
// snapshot and a live read: `missingFields` tells what still has to be read (it may grow once the
// role is known), `nodeAttribute` answers when nothing is missing.

AtspiFields missingFields(const AtspiNode& node, std::string_view attribute);
AXError nodeAttribute(const AtspiNode& node, std::string_view attribute, Value& value);

// The AX role text of a node whose role, states, parent, child count (and for menus the parent's
// role) are known.
std::string_view nodeRole(const AtspiNode& node);

}  // namespace swisky
