#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "accessibility/AccessibilityElementRole.h"
#include "platform/Geometry.h"
#include "platform/OrderedSet.h"
#include "platform/Value.h"

namespace swisky {

// A snapshot of one control of another application: role, texts and frame (accessibility
// coordinates). It keeps no reference to the platform's element; later actions reach the control
// through the frame. Identity is role, position and size only.
class AccessibilityElement {
public:
    AccessibilityElement() = default;
    AccessibilityElement(AccessibilityElementRole role, std::string roleDescription, std::optional<std::string> subrole,
                         std::optional<std::string> label, std::optional<std::string> title,
                         std::optional<std::string> help, CGPoint position, CGSize size,
                         std::optional<std::string> value, std::optional<std::string> valueDescription,
                         std::optional<std::string> placeholder, std::optional<URL> url,
                         std::optional<std::string> identifier);

    AccessibilityElementRole role() const { return role_; }
    const std::string& roleDescription() const { return roleDescription_; }
    const std::optional<std::string>& subrole() const { return subrole_; }
    const std::optional<std::string>& label() const { return label_; }
    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& help() const { return help_; }
    CGPoint position() const { return position_; }
    CGSize size() const { return size_; }
    const std::optional<std::string>& value() const { return value_; }
    const std::optional<std::string>& valueDescription() const { return valueDescription_; }
    const std::optional<std::string>& placeholder() const { return placeholder_; }
    const std::optional<URL>& url() const { return url_; }
    const std::optional<std::string>& identifier() const { return identifier_; }

    // The one writable field: the status-item source puts the owner's name in front of it.
    void setRoleDescription(std::string roleDescription) { roleDescription_ = std::move(roleDescription); }

    // roleDescription, subrole, label, title, help, value, valueDescription, placeholder joined by
    // single blanks; absent fields are empty, so there are always seven blanks.
    std::string textsWithRole() const;
    // label, title, help, value, valueDescription, placeholder joined by single blanks (five blanks).
    std::string texts() const;

    // Same role and the same coordinates as numbers (-0.0 == 0.0; NaN equals nothing).
    friend bool operator==(const AccessibilityElement& a, const AccessibilityElement& b) {
        return a.role_ == b.role_ && a.position_.x == b.position_.x && a.position_.y == b.position_.y &&
               a.size_.width == b.size_.width && a.size_.height == b.size_.height;
    }

private:
    AccessibilityElementRole role_ = AccessibilityElementRole::someOtherShit;
    std::string roleDescription_;
    std::optional<std::string> subrole_;
    std::optional<std::string> label_;
    std::optional<std::string> title_;
    std::optional<std::string> help_;
    CGPoint position_;
    CGSize size_;
    std::optional<std::string> value_;
    std::optional<std::string> valueDescription_;
    std::optional<std::string> placeholder_;
    std::optional<URL> url_;
    std::optional<std::string> identifier_;
};

// Hashes what == compares: the role's raw value, then the four coordinates' bit patterns with
// negative zero taken as positive zero.
struct AccessibilityElementHash {
    std::size_t operator()(const AccessibilityElement& element) const noexcept;
};

using AccessibilityElementSet = OrderedSet<AccessibilityElement, AccessibilityElementHash>;

}  // namespace swisky

template <>
struct std::hash<swisky::AccessibilityElement> : swisky::AccessibilityElementHash {};
