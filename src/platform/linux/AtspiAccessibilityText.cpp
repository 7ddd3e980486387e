#include "platform/linux/AtspiAccessibility.h"

#include <algorithm>
#include <cstdlib>

#include <QDBusArgument>

#include "platform/linux/atspi/AtspiElement.h"
#include "platform/linux/atspi/AtspiReply.h"

// Text attributes read live from the Text interface: the selection and the bounds of a range.

namespace swisky {

AXError AtspiAccessibility::selectedTextRange(const AtspiRef& ref, Value& value) {
    constexpr const char* kText = "org.a11y.atspi.Text";
    auto selections = bus_->call(ref, kText, "GetNSelections");
    if (auto error = AtspiBus::errorOf(selections); error != kAXErrorSuccess) return error;
    if (atspiReply::integer(selections).value_or(0) > 0) {
        auto selection = bus_->call(ref, kText, "GetSelection", {0});
        if (auto error = AtspiBus::errorOf(selection); error != kAXErrorSuccess) return error;
        auto arguments = selection.arguments();
        if (arguments.size() >= 2) {
            long start = arguments[0].toInt(), end = arguments[1].toInt();
            value = CFRange{std::min(start, end), std::abs(end - start)};
            return kAXErrorSuccess;
        }
    }
    auto caret = bus_->property(ref, kText, "CaretOffset");
    if (auto error = AtspiBus::errorOf(caret); error != kAXErrorSuccess) return error;
    auto offset = atspiReply::integer(caret);
    if (!offset || *offset < 0) return kAXErrorNoValue;
    value = CFRange{static_cast<long>(*offset), 0};
    return kAXErrorSuccess;
}

AXError AtspiAccessibility::copyParameterizedAttributeValue(const AXUIElementRef& element,
                                                            std::string_view attribute, const Value& parameter,
                                                            Value& value) {
    auto* atspi = atspiElementOf(element);
    if (!atspi) return kAXErrorIllegalArgument;
    if (atspi->kind() != AtspiElement::Kind::object) return kAXErrorParameterizedAttributeUnsupported;
    if (attribute != "AXBoundsForRange") return kAXErrorParameterizedAttributeUnsupported;
    auto range = parameter.asRange();
    if (!range || range->location < 0 || range->length < 0) return kAXErrorIllegalArgument;
    constexpr const char* kText = "org.a11y.atspi.Text";
    const auto& ref = atspi->ref();
    auto start = static_cast<int>(range->location);
    auto end = static_cast<int>(range->location + range->length);
    const auto shift = liveOffsetOf(ref, snapshots_.find(ref).get()).value_or(CGPoint{0, 0});
    const auto scale = bus_->frameScale(ref.bus);
    if (range->length > 0) {
        auto reply = bus_->call(ref, kText, "GetRangeExtents", {start, end, 0U});
        if (auto error = AtspiBus::errorOf(reply); error != kAXErrorSuccess) return error;
        auto extents = atspiReply::extents(reply);
        if (!extents) return kAXErrorCannotComplete;
        value = movedBy(scaledBy(*extents, scale), shift);
        return kAXErrorSuccess;
    }
    // A caret: a zero-wide rectangle at the character it stands before (or after the last one).
    auto characterBox = [&](int offset) -> std::optional<CGRect> {
        auto reply = bus_->call(ref, kText, "GetCharacterExtents", {offset, 0U});
        if (AtspiBus::errorOf(reply) != kAXErrorSuccess) return std::nullopt;
        auto extents = atspiReply::extents(reply);
        if (extents) *extents = movedBy(scaledBy(*extents, scale), shift);
        return extents;
    };
    auto box = characterBox(start);
    if (box && box->size.height > 0) {
        value = CGRectMake(box->origin.x, box->origin.y, 0, box->size.height);
        return kAXErrorSuccess;
    }
    if (start > 0) {
        if (auto before = characterBox(start - 1); before && before->size.height > 0) {
            value = CGRectMake(before->maxX(), before->origin.y, 0, before->size.height);
            return kAXErrorSuccess;
        }
    }
    return kAXErrorNoValue;
}

}  // namespace swisky
