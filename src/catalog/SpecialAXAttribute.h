#pragma once

namespace swisky {

// The accessibility attribute(s) an application needs written into it before it shows its controls:
// "AXEnhancedUserInterface", "AXManualAccessibility", or both.
enum class SpecialAXAttribute { enhancedUserInterface, manual, both };

}  // namespace swisky
