#include "catalog/AppDetail.h"

#include "common/CanonicalText.h"
#include "common/HashCombine.h"

namespace swisky {

namespace {

// Summing the members' hashes keeps the result independent of the set's iteration order.
std::size_t hashOfFamilies(const std::set<AppFamily>& families) {
    std::size_t sum = 0;
    for (AppFamily family : families) sum += std::hash<AppFamily>{}(family) * 0x9e3779b97f4a7c15ULL + 1;
    return sum;
}

std::size_t hashOfAttribute(std::optional<SpecialAXAttribute> attribute) {
    std::size_t seed = attribute.has_value() ? 1 : 0;
    if (attribute) hashCombine(seed, std::hash<SpecialAXAttribute>{}(*attribute));
    return seed;
}

}  // namespace

bool AppDetail::operator==(const AppDetail& other) const {
    return canonicallyEqual(name_, other.name_) && canonicallyEqual(bundleIdentifier_, other.bundleIdentifier_) &&
           canonicallyEqual(text_, other.text_) && familySuggestions_ == other.familySuggestions_ &&
           specialAXAttribute_ == other.specialAXAttribute_;
}

std::size_t AppDetail::hash() const {
    std::size_t seed = 0;
    hashCombine(seed, canonicalHash(name_));
    hashCombine(seed, canonicalHash(bundleIdentifier_));
    hashCombine(seed, canonicalHash(text_));
    hashCombine(seed, hashOfFamilies(familySuggestions_));
    hashCombine(seed, hashOfAttribute(specialAXAttribute_));
    return seed;
}

}  // namespace swisky
