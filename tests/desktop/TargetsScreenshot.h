#pragma once

#include <string>

#include "accessibility/AccessibilityElement.h"

namespace swisky::desktop {

// Draws a Target over each element's frame, as The Input shows them, and saves a picture of the
// screen as <name>.png in the artifacts directory; returns its path.
std::string saveScreenshotWithTargets(const std::string& name, const AccessibilityElementSet& elements);

}  // namespace swisky::desktop
