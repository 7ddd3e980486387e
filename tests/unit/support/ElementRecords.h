#pragma once

#include <optional>
#include <string>
#include <vector>

#include "accessibility/AccessibilityElement.h"
#include "foundation/Value.h"

namespace swisky::testing {

// The fields a test cares about, by name; everything else stays absent or zero.
struct ElementFields {
    AccessibilityElementRole role = AccessibilityElementRole::button;
    std::string roleDescription;
    std::optional<std::string> subrole;
    std::optional<std::string> label;
    std::optional<std::string> title;
    std::optional<std::string> help;
    CGPoint position;
    CGSize size{10, 10};
    std::optional<std::string> value;
    std::optional<std::string> valueDescription;
    std::optional<std::string> placeholder;
    std::optional<URL> url;
    std::optional<std::string> identifier;
};

inline AccessibilityElement makeElement(ElementFields f) {
    return AccessibilityElement(f.role, f.roleDescription, f.subrole, f.label, f.title, f.help, f.position, f.size,
                                f.value, f.valueDescription, f.placeholder, f.url, f.identifier);
}

// The titles of a set in its order, "?" for an untitled element.
inline std::vector<std::string> titles(const AccessibilityElementSet& set) {
    std::vector<std::string> result;
    for (const auto& element : set) result.push_back(element.title().value_or("?"));
    return result;
}

// The attributes of a control to stage on the in-memory desktop: its role and frame, and the texts given.
inline ValueDict control(const char* role, CGRect frame, const char* title = nullptr,
                         const char* roleDescription = nullptr) {
    ValueDict attributes{{"AXRole", role}, {"AXPosition", frame.origin}, {"AXSize", frame.size}};
    if (title) attributes["AXTitle"] = title;
    if (roleDescription) attributes["AXRoleDescription"] = roleDescription;
    return attributes;
}

}  // namespace swisky::testing
