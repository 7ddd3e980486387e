#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "accessibility/AccessibilityElementRole.h"
#include "foundation/Geometry.h"
#include "foundation/OrderedSet.h"
#include "foundation/Value.h"

namespace swisky {

// A snapshot of one control of another application: role, texts and frame (accessibility
// coordinates). It keeps no reference to the platform's element; later actions reach the control
// through the frame. Identity is role, position and size only.
class AccessibilityElement {
public:
    AccessibilityElement();
    AccessibilityElement(AccessibilityElementRole role, std::string roleDescription, std::optional<std::string> subrole,
                         std::optional<std::string> label, std::optional<std::string> title,
                         std::optional<std::string> help, CGPoint position, CGSize size,
                         std::optional<std::string> value, std::optional<std::string> valueDescription,
                         std::optional<std::string> placeholder, std::optional<URL> url,
                         std::optional<std::string> identifier);

    AccessibilityElementRole role() const { return role_; }
    const std::string& roleDescription() const { return texts_->roleDescription; }
    const std::optional<std::string>& subrole() const { return texts_->subrole; }
    const std::optional<std::string>& label() const { return texts_->label; }
    const std::optional<std::string>& title() const { return texts_->title; }
    const std::optional<std::string>& help() const { return texts_->help; }
    CGPoint position() const { return position_; }
    CGSize size() const { return size_; }
    CGRect frame() const { return {position_, size_}; }
    const std::optional<std::string>& value() const { return texts_->value; }
    const std::optional<std::string>& valueDescription() const { return texts_->valueDescription; }
    const std::optional<std::string>& placeholder() const { return texts_->placeholder; }
    const std::optional<URL>& url() const { return texts_->url; }
    const std::optional<std::string>& identifier() const { return texts_->identifier; }

    // The one writable field: the status-item source puts the owner's name in front of it.
    void setRoleDescription(std::string roleDescription);
    // The same element with another frame (the part of it that is shown); the texts are shared.
    AccessibilityElement withFrame(const CGRect& frame) const;

    // roleDescription, subrole, label, title, help, value, valueDescription, placeholder joined by
    // single blanks; absent fields are empty, so there are always seven blanks.
    std::string textsWithRole() const;
    // label, title, help, value, valueDescription, placeholder joined by single blanks (five blanks).
    std::string texts() const;
    // The folded forms (common/FoldedText.h) of textsWithRole and texts, which every typed change is
    // matched against: folded once when the element is made, not on every keystroke.
    std::string_view foldedTextsWithRole() const { return texts_->folded; }
    std::string_view foldedTexts() const { return foldedTextsWithRole().substr(texts_->foldedTextsStart); }

    // Same role and the same coordinates as numbers (-0.0 == 0.0; NaN equals nothing).
    friend bool operator==(const AccessibilityElement& a, const AccessibilityElement& b) {
        return a.role_ == b.role_ && a.position_.x == b.position_.x && a.position_.y == b.position_.y &&
               a.size_.width == b.size_.width && a.size_.height == b.size_.height;
    }

private:
    // The texts never change once made (a new role description makes new ones), so copies share
    // them: a search that keeps thousands of elements with long texts copies none of the texts.
    struct Texts {
        std::string roleDescription;
        std::optional<std::string> subrole;
        std::optional<std::string> label;
        std::optional<std::string> title;
        std::optional<std::string> help;
        std::optional<std::string> value;
        std::optional<std::string> valueDescription;
        std::optional<std::string> placeholder;
        std::optional<URL> url;
        std::optional<std::string> identifier;
        std::string folded;
        std::size_t foldedTextsStart = 0;

        void fold();
    };
    static std::shared_ptr<const Texts> made(Texts texts);

    AccessibilityElementRole role_ = AccessibilityElementRole::someOtherShit;
    CGPoint position_;
    CGSize size_;
    std::shared_ptr<const Texts> texts_;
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
