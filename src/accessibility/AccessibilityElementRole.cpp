#include "accessibility/AccessibilityElementRole.h"

namespace swisky {

// The table must follow the declaration order, since rawValue indexes it by case.
static_assert([] {
    for (std::size_t i = 0; i < kAccessibilityElementRoles.size(); ++i)
        if (static_cast<std::size_t>(kAccessibilityElementRoles[i].first) != i) return false;
    return true;
}());

std::optional<AccessibilityElementRole> accessibilityElementRoleFromRawValue(std::string_view text) {
    for (const auto& [role, raw] : kAccessibilityElementRoles)
        if (raw == text) return role;
    return std::nullopt;
}

}  // namespace swisky
