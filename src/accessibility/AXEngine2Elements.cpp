#include <string>
#include <vector>

#include "accessibility/AXEngine2.h"
#include "accessibility/AttributeReads.h"
#include "platform/Accessibility.h"

namespace swisky {

namespace {

// The slots of the record, in the order of elementRecordAttributes.
enum Slot { role, roleDescription, subrole, label, title, help, position, size, value, valueDescription,
            placeholder, url, identifier };

std::optional<std::string> textOf(const Value& slot) { return slot.text(); }

// A text as it stands; a number with an exact integer value as its decimal text.
std::optional<std::string> valueTextOf(const Value& slot) {
    if (auto text = slot.text()) return text;
    if (slot.isNumber())
        if (auto integer = slot.asInteger()) return std::to_string(*integer);
    return std::nullopt;
}

std::optional<URL> urlOf(const Value& slot) {
    if (auto url = slot.asURL()) return *url;
    return std::nullopt;
}

CGPoint pointOf(const Value& slot) {
    CGPoint point;
    AXValueGetValue(slot, point);
    return point;
}

CGSize sizeOf(const Value& slot) {
    CGSize size;
    AXValueGetValue(slot, size);
    return size;
}

// A text area inside a scroll area is drawn by the scroll area, so it takes the scroll area's frame.
std::optional<CGRect> enclosingScrollAreaFrame(const AXEngine2& engine, const AXUIElementRef& textArea) {
    auto parent = elementAttribute(textArea, "AXParent");
    if (!parent) return std::nullopt;
    if (engine.axRoleOf(parent) != AccessibilityElementRole::scrollArea) return std::nullopt;
    return engine.axFrameOf(parent);
}

}  // namespace

const std::vector<std::string>& AXEngine2::elementRecordAttributes() {
    static const std::vector<std::string> attributes{
        "AXRole", "AXRoleDescription", "AXSubrole",          "AXDescription", "AXTitle", "AXHelp",       "AXPosition",
        "AXSize", "AXValue",           "AXValueDescription", "AXPlaceholderValue",        "AXURL", "AXIdentifier"};
    return attributes;
}

std::optional<AccessibilityElement> AXEngine2::accessibilityElementFromAXUIElement(
    const AXUIElementRef& element) const {
    Value result;
    if (AXUIElementCopyMultipleAttributeValues(element, elementRecordAttributes(), 0, result) != kAXErrorSuccess)
        return std::nullopt;
    auto slots = result.asList();
    if (!slots) return std::nullopt;
    auto slot = [&](Slot index) -> const Value& {
        static const Value missing;
        return static_cast<std::size_t>(index) < slots->size() ? (*slots)[index] : missing;
    };

    auto roleText = textOf(slot(Slot::role)).value_or("");
    auto elementRole = accessibilityElementRoleOrOther(roleText);

    CGPoint elementPosition = pointOf(slot(Slot::position));
    CGSize elementSize = sizeOf(slot(Slot::size));
    if (roleText == rawValue(AccessibilityElementRole::textArea)) {
        if (auto frame = enclosingScrollAreaFrame(*this, element)) {
            elementPosition = frame->origin;
            elementSize = frame->size;
        }
    }

    return AccessibilityElement(elementRole, textOf(slot(Slot::roleDescription)).value_or(""),
                                textOf(slot(Slot::subrole)), textOf(slot(Slot::label)), textOf(slot(Slot::title)),
                                textOf(slot(Slot::help)), elementPosition, elementSize, valueTextOf(slot(Slot::value)),
                                textOf(slot(Slot::valueDescription)), textOf(slot(Slot::placeholder)),
                                urlOf(slot(Slot::url)), textOf(slot(Slot::identifier)));
}

std::optional<AccessibilityElementRole> AXEngine2::axRoleOf(const AXUIElementRef& element) const {
    if (!element) return std::nullopt;
    auto text = attributeValue(element, "AXRole").text();
    if (!text) return std::nullopt;
    return accessibilityElementRoleOrOther(*text);
}

std::optional<CGRect> AXEngine2::axFrameOf(const AXUIElementRef& element) const {
    if (!element) return std::nullopt;
    Value result;
    static const std::vector<std::string> attributes{"AXPosition", "AXSize"};
    if (AXUIElementCopyMultipleAttributeValues(element, attributes, 0, result) != kAXErrorSuccess) return std::nullopt;
    auto slots = result.asList();
    if (!slots) return std::nullopt;
    CGPoint origin = slots->size() > 0 ? pointOf((*slots)[0]) : CGPoint{};
    CGSize size = slots->size() > 1 ? sizeOf((*slots)[1]) : CGSize{};
    return CGRect{origin, size};
}

}  // namespace swisky
