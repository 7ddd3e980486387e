#pragma once

#include <optional>
#include <string>

namespace swisky {

// Replaces the general pasteboard's contents with the text; no text leaves it untouched.
void copyToPasteboard(const std::optional<std::string>& text);

}  // namespace swisky
