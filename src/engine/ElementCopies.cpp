#include "engine/ElementCopies.h"

#include <initializer_list>

#include "engine/CopyToPasteboard.h"

namespace swisky {

namespace {

using Text = std::optional<std::string>;

// The first present, non-empty candidate; otherwise the last one unchanged.
Text firstNonEmpty(const Text& first, const Text& second, const Text& last) {
    for (const Text* candidate : {&first, &second})
        if (*candidate && !(*candidate)->empty()) return *candidate;
    return last;
}

bool isLabelledByTitle(AccessibilityElementRole role) {
    using enum AccessibilityElementRole;
    return role == button || role == checkBox || role == link || role == radioButton;
}

}  // namespace

Text textOfElement(const AccessibilityElement& element) {
    if (isLabelledByTitle(element.role())) return firstNonEmpty(element.title(), element.label(), element.value());
    return firstNonEmpty(element.value(), element.label(), element.title());
}

Text metadataOfElement(const AccessibilityElement& element) {
    switch (element.role()) {
        case AccessibilityElementRole::checkBox:
        case AccessibilityElementRole::radioButton:
            return element.value();
        case AccessibilityElementRole::link:
            if (!element.url()) return std::nullopt;
            return element.url()->absoluteString;
        default:
            return firstNonEmpty(element.value(), element.title(), element.label());
    }
}

void copyTextOfElement(const AccessibilityElement& element) { copyToPasteboard(textOfElement(element)); }

void copyMetadataOfElement(const AccessibilityElement& element) { copyToPasteboard(metadataOfElement(element)); }

}  // namespace swisky
