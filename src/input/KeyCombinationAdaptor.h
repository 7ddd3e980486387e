#pragma once

#include <optional>
#include <vector>

#include "input/KeyCombination.h"
#include "platform/Events.h"

namespace swisky {

// Conversions between keyboard events and key combinations, on the current keyboard layout.
namespace KeyCombinationAdaptor {

// The combination of a key-down (action press) or key-up (action release); absent when the key code
// types no layout key.
std::optional<KeyCombination> fromCGEvent(const CGEventRef& event);

// The key-down or key-up event of a combination, carrying exactly its modifier flags; null when the
// event cannot be made.
CGEventRef toCGEvent(const KeyCombination& combination, bool keyDown);

// The events to post for a combination's action; events that cannot be made are left out.
std::vector<CGEventRef> toCGEvents(const KeyCombination& combination);

}  // namespace KeyCombinationAdaptor

}  // namespace swisky
