#include "platform/linux/atspi/AtspiNodeAttributes.h"

#include <climits>

#include "platform/Accessibility.h"
#include "platform/linux/atspi/AtspiElement.h"
#include "platform/linux/atspi/AtspiRoles.h"

namespace swisky {

namespace {

using F = AtspiField;

const AtspiFields kRoleFields = fieldBits({F::role, F::states, F::parent, F::childCount});

bool hasLinkTarget(const AtspiNode& node) { return node.role == atspiRole::pushButton && !node.uri.empty(); }

bool isLink(const AtspiNode& node) { return node.role == atspiRole::link || hasLinkTarget(node); }

// A static text's text: its name, else what its text interface holds (LibreOffice's paragraphs and
// status-bar fields have no name). Only an object offering the interface is asked for it: some
// toolkits (Qt) answer a call on any other as if the object did not exist.
AtspiFields nameOrTextFields(const AtspiNode& node) {
    AtspiFields needed = fieldBit(F::name);
    if (!node.has(F::name) || !node.name.empty()) return needed;
    needed |= fieldBit(F::interfaces);
    if (node.has(F::interfaces) && (node.interfaces & atspiInterface::text)) needed |= fieldBit(F::text);
    return needed;
}

bool isTextEntry(const AtspiNode& node) {
    return valueSourceOf(node.role, node.states, node.childCount) == AtspiValueSource::text;
}

// Fields needed for an attribute, as far as the node's known facts tell.
AtspiFields neededFields(const AtspiNode& node, std::string_view attribute) {
    if (attribute == "AXRole") {
        AtspiFields needed = kRoleFields;
        if (node.has(F::role) && (node.role == atspiRole::menu || node.role == atspiRole::menuItem))
            needed |= fieldBit(F::parentRole);
        if (node.has(F::role) && node.role == atspiRole::pushButton) needed |= fieldBit(F::uri);
        return needed;
    }
    if (attribute == "AXRoleDescription") return fieldBits({F::role, F::localizedRole});
    if (attribute == "AXTitle") {
        AtspiFields needed = fieldBits({F::role, F::childCount});
        if (node.has(F::role) && node.has(F::childCount) &&
            valueSourceOf(node.role, node.states, node.childCount) != AtspiValueSource::name)
            needed |= fieldBit(F::name);
        return needed;
    }
    if (attribute == "AXHelp") return fieldBits({F::role, F::toolkit, F::description});
    if (attribute == "AXPlaceholderValue") {
        AtspiFields needed = fieldBits({F::role, F::states, F::childCount, F::toolkit});
        if (!node.has(F::role) || !node.has(F::childCount) || !node.has(F::toolkit) || !isTextEntry(node)) return needed;
        return needed | fieldBit(node.descriptionIsPlaceholder ? F::description : F::placeholder);
    }
    if (attribute == "AXValue") {
        AtspiFields needed = fieldBits({F::role, F::states, F::childCount});
        if (!node.has(F::role) || !node.has(F::childCount)) return needed;
        switch (valueSourceOf(node.role, node.states, node.childCount)) {
            case AtspiValueSource::text:
                return needed | fieldBit(F::text);
            case AtspiValueSource::number:
                return needed | fieldBit(F::number);
            case AtspiValueSource::name:
                return needed | nameOrTextFields(node);
            case AtspiValueSource::chosenItem:
                return needed | fieldBits({F::children, F::chosenItem, F::chosenText});
            default:
                return needed;
        }
    }
    if (attribute == "AXPosition" || attribute == "AXSize" || attribute == "AXFrame") return fieldBit(F::extents);
    if (attribute == "AXParent") return fieldBit(F::parent);
    if (attribute == "AXChildren") return fieldBit(F::children);
    if (attribute == "AXVisibleChildren") return fieldBits({F::children, F::childStates});
    if (attribute == "AXRows") return fieldBits({F::role, F::children});
    if (attribute == "AXVisibleRows") return fieldBits({F::role, F::children, F::childStates});
    if (attribute == "AXURL") {
        AtspiFields needed = fieldBit(F::role);
        if (node.has(F::role) && (node.role == atspiRole::link || node.role == atspiRole::pushButton))
            needed |= fieldBit(F::uri);
        return needed;
    }
    if (attribute == "AXIdentifier") return fieldBit(F::identifier);
    if (attribute == "AXEnabled" || attribute == "AXFocused") return fieldBit(F::states);
    // Known from a snapshot only; a live read answers by the role.
    if (attribute == kClipsContentAttribute) return fieldBit(F::role);
    return 0;
}

// The first failure among the needed fields.
AXError failureAmong(const AtspiNode& node, AtspiFields needed) {
    for (int field = 0; field < static_cast<int>(AtspiField::count); ++field) {
        if (!(needed & (AtspiFields{1} << field))) continue;
        auto code = node.errors[field];
        if (code != kAXErrorSuccess) return code;
    }
    return kAXErrorSuccess;
}

Value elementList(const std::vector<AtspiRef>& refs) {
    ValueList list;
    list.reserve(refs.size());
    for (const auto& ref : refs) list.emplace_back(AtspiElement::make(ref));
    return Value(std::move(list));
}

Value showingElementList(const AtspiNode& node) {
    ValueList list;
    for (std::size_t i = 0; i < node.children.size() && i < node.childStates.size(); ++i) {
        if (atspiState::has(node.childStates[i], atspiState::showing))
            list.emplace_back(AtspiElement::make(node.children[i]));
    }
    return Value(std::move(list));
}

bool isUnmapped(const CGRect& extents) { return extents.origin.x == INT_MIN && extents.origin.y == INT_MIN; }

// An optional text: present when not empty.
AXError optionalText(const std::string& text, Value& value) {
    if (text.empty()) return kAXErrorNoValue;
    value = text;
    return kAXErrorSuccess;
}

bool isCheckedNode(const AtspiNode& node) {
    if (atspiState::has(node.states, atspiState::checked)) return true;
    return node.role == atspiRole::toggleButton && atspiState::has(node.states, atspiState::pressed);
}

AXError valueAttribute(const AtspiNode& node, Value& value) {
    switch (valueSourceOf(node.role, node.states, node.childCount)) {
        case AtspiValueSource::text:
            value = node.text;
            return kAXErrorSuccess;
        case AtspiValueSource::number:
            value = node.number;
            return kAXErrorSuccess;
        case AtspiValueSource::checkedState:
            value = isCheckedNode(node) ? 1 : 0;
            return kAXErrorSuccess;
        case AtspiValueSource::name:
            value = node.name.empty() && (node.interfaces & atspiInterface::text) ? node.text : node.name;
            return kAXErrorSuccess;
        case AtspiValueSource::chosenItem:
            return optionalText(node.chosenText, value);
        case AtspiValueSource::none:
            break;
    }
    return kAXErrorAttributeUnsupported;
}

}  // namespace

std::string_view nodeRole(const AtspiNode& node) {
    if (node.textInChildren) return "AXGroup";
    // A tab without a frame of its own is not drawn (a notebook whose tabs are hidden): it only holds
    // its page.
    if (node.framedByMembers && node.role == atspiRole::pageTab) return "AXGroup";
    AtspiRoleContext context{node.role, node.states, node.isTopLevel(), node.parentRole, node.childCount,
                             hasLinkTarget(node)};
    return axRoleOf(context);
}

AtspiFields missingFields(const AtspiNode& node, std::string_view attribute) {
    AtspiFields needed = neededFields(node, attribute);
    AtspiFields missing = 0;
    for (int field = 0; field < static_cast<int>(AtspiField::count); ++field) {
        auto bit = AtspiFields{1} << field;
        if ((needed & bit) && !node.settled(static_cast<AtspiField>(field))) missing |= bit;
    }
    return missing;
}

AXError nodeAttribute(const AtspiNode& node, std::string_view attribute, Value& value) {
    value = Value();
    AtspiFields needed = neededFields(node, attribute);
    if (needed == 0) return kAXErrorAttributeUnsupported;
    if (auto failure = failureAmong(node, needed); failure != kAXErrorSuccess) return failure;

    if (attribute == "AXRole") {
        value = std::string(nodeRole(node));
        return kAXErrorSuccess;
    }
    if (attribute == "AXRoleDescription") return optionalText(node.localizedRole, value);
    if (attribute == "AXTitle") {
        // A static text carries its text as its value, as on the platform Swisky models.
        if (valueSourceOf(node.role, node.states, node.childCount) == AtspiValueSource::name)
            return kAXErrorAttributeUnsupported;
        value = node.name;
        return kAXErrorSuccess;
    }
    if (attribute == "AXHelp") {
        // Qt puts an entry's placeholder where other toolkits put the tooltip.
        if (node.descriptionIsPlaceholder && isTextEntry(node)) return kAXErrorNoValue;
        return optionalText(node.description, value);
    }
    if (attribute == "AXPlaceholderValue") {
        if (!isTextEntry(node)) return kAXErrorAttributeUnsupported;
        return optionalText(node.descriptionIsPlaceholder ? node.description : node.placeholder, value);
    }
    if (attribute == "AXValue") return valueAttribute(node, value);
    if (attribute == "AXPosition" || attribute == "AXSize" || attribute == "AXFrame") {
        if (isUnmapped(node.extents)) return kAXErrorCannotComplete;
        if (attribute == "AXPosition") value = node.extents.origin;
        else if (attribute == "AXSize") value = node.extents.size;
        else value = node.extents;
        return kAXErrorSuccess;
    }
    if (attribute == "AXParent") {
        if (node.isApplicationRoot() || node.parent.isNull() || node.parent.bus != node.ref.bus) return kAXErrorNoValue;
        value = AtspiElement::make(node.parent);
        return kAXErrorSuccess;
    }
    if (attribute == "AXChildren") {
        value = elementList(node.children);
        return kAXErrorSuccess;
    }
    if (attribute == "AXVisibleChildren") {
        value = showingElementList(node);
        return kAXErrorSuccess;
    }
    if (attribute == "AXRows" || attribute == "AXVisibleRows") {
        // Tables of these toolkits list their cells directly: those stand for the rows.
        if (!isTableRole(node.role)) return kAXErrorAttributeUnsupported;
        value = attribute == "AXRows" ? elementList(node.children) : showingElementList(node);
        return kAXErrorSuccess;
    }
    if (attribute == "AXURL") {
        if (!isLink(node)) return kAXErrorAttributeUnsupported;
        if (node.uri.empty()) return kAXErrorNoValue;
        value = URL{node.uri};
        return kAXErrorSuccess;
    }
    if (attribute == "AXIdentifier") return optionalText(node.identifier, value);
    if (attribute == "AXEnabled") {
        value = atspiState::has(node.states, atspiState::enabled) || atspiState::has(node.states, atspiState::sensitive);
        return kAXErrorSuccess;
    }
    if (attribute == kClipsContentAttribute) {
        if (!node.clipsMembers) return kAXErrorAttributeUnsupported;
        value = *node.clipsMembers;
        return kAXErrorSuccess;
    }
    if (attribute == "AXFocused") {
        value = atspiState::has(node.states, atspiState::focused);
        return kAXErrorSuccess;
    }
    return kAXErrorAttributeUnsupported;
}

}  // namespace swisky
