#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace swisky {

// Text equality as users see it: exact and case-sensitive, but canonically equivalent Unicode
// sequences (a precomposed "é" and "e" + combining acute) are the same text. UTF-8 in, NFC compared.
bool canonicallyEqual(std::string_view a, std::string_view b);

// A hash that agrees with canonicallyEqual.
std::size_t canonicalHash(std::string_view text);

// The composed (NFC) form of the text; ill-formed UTF-8 becomes U+FFFD.
std::string canonicalForm(std::string_view text);

}  // namespace swisky
