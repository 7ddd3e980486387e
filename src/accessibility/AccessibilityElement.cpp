#include "accessibility/AccessibilityElement.h"

#include <cstdint>
#include <initializer_list>

#include "common/GeometryHashing.h"

namespace swisky {

AccessibilityElement::AccessibilityElement(AccessibilityElementRole role, std::string roleDescription,
                                           std::optional<std::string> subrole, std::optional<std::string> label,
                                           std::optional<std::string> title, std::optional<std::string> help,
                                           CGPoint position, CGSize size, std::optional<std::string> value,
                                           std::optional<std::string> valueDescription,
                                           std::optional<std::string> placeholder, std::optional<URL> url,
                                           std::optional<std::string> identifier)
    : role_(role),
      roleDescription_(std::move(roleDescription)),
      subrole_(std::move(subrole)),
      label_(std::move(label)),
      title_(std::move(title)),
      help_(std::move(help)),
      position_(position),
      size_(size),
      value_(std::move(value)),
      valueDescription_(std::move(valueDescription)),
      placeholder_(std::move(placeholder)),
      url_(std::move(url)),
      identifier_(std::move(identifier)) {}

namespace {

std::string joinedWithBlanks(std::initializer_list<const std::string*> parts) {
    std::size_t length = parts.size() - 1;
    for (auto part : parts) length += part ? part->size() : 0;
    std::string joined;
    joined.reserve(length);
    bool first = true;
    for (auto part : parts) {
        if (!first) joined += ' ';
        first = false;
        if (part) joined += *part;
    }
    return joined;
}

const std::string* orNull(const std::optional<std::string>& text) { return text ? &*text : nullptr; }

// Spreads every input bit over the whole word: whole-number coordinates have all-zero low bits,
// and the set indexes its buckets by the low bits of the hash.
std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}  // namespace

std::string AccessibilityElement::textsWithRole() const {
    return joinedWithBlanks({&roleDescription_, orNull(subrole_), orNull(label_), orNull(title_), orNull(help_),
                             orNull(value_), orNull(valueDescription_), orNull(placeholder_)});
}

std::string AccessibilityElement::texts() const {
    return joinedWithBlanks({orNull(label_), orNull(title_), orNull(help_), orNull(value_),
                             orNull(valueDescription_), orNull(placeholder_)});
}

std::size_t AccessibilityElementHash::operator()(const AccessibilityElement& element) const noexcept {
    std::size_t seed = std::hash<std::string_view>{}(rawValue(element.role()));
    for (double coordinate : {element.position().x, element.position().y, element.size().width, element.size().height})
        hashCombine(seed, mix(hashOfCoordinate(coordinate)));
    return seed;
}

}  // namespace swisky
