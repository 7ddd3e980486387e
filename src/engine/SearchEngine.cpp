#include "engine/SearchEngine.h"

#include "engine/SearchQuery.h"

namespace swisky {

AccessibilityElementSet SearchEngine::search(const AccessibilityElementSet& elements, const std::string& text) const {
    if (text.empty()) return {};
    if (text == "*") return elements;
    SearchQuery query(text);
    if (fuzzyMatchingFlavor.get() == FuzzyMatchingFlavor::swiskyExtended)
        return elements.filter([&](const AccessibilityElement& element) { return query.matchesExtended(element); });
    return elements.filter([&](const AccessibilityElement& element) { return query.matchesClassic(element); });
}

bool SearchEngine::matchesClassic(const AccessibilityElement& element, const std::string& text) const {
    return SearchQuery(text).matchesClassic(element);
}

bool SearchEngine::matchesExtended(const AccessibilityElement& element, const std::string& text) const {
    return SearchQuery(text).matchesExtended(element);
}

}  // namespace swisky
