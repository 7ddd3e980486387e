#pragma once

#include <string>

#include "accessibility/AccessibilityElement.h"

namespace swisky {

// What VoiceOver says for a Target: label, title and value separated by single blanks, absent
// texts empty, so both blanks are always there.
std::string announcementText(const AccessibilityElement& element);

}  // namespace swisky
