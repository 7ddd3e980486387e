#pragma once

#include <string>
#include <string_view>

namespace swisky {

// The form both sides of every match are compared in: diacritics removed, then lower-cased with
// the default Unicode mapping. "Café" and "CAFE" both fold to "cafe". UTF-8 in and out.
std::string foldedText(std::string_view text);
// Appends the folded form to `out`, so that callers can reuse one buffer.
void appendFoldedText(std::string_view text, std::string& out);

}  // namespace swisky
