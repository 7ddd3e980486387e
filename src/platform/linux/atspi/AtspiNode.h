#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AXError.h"
#include "foundation/Geometry.h"
#include "platform/linux/atspi/AtspiRef.h"
#include "platform/linux/atspi/AtspiRoles.h"

namespace swisky {

// The facts about one accessible object that the AX attributes are made from. A snapshot holds
// them filled in bulk; a live read fills only the ones an attribute needs.
enum class AtspiField : int {
    role,
    // The role's English name, asked only where one role number covers two kinds of control (a Qt
    // menu button is a push button by number); it may change `role`.
    roleName,
    name,
    description,
    states,
    parent,
    childCount,
    children,
    childStates,
    extents,
    text,
    number,
    uri,
    identifier,
    interfaces,
    localizedRole,
    parentRole,
    toolkit,
    // An entry's placeholder from its object attributes, where the toolkit does not put it in the
    // description.
    placeholder,
    // A combo box's chosen item: the item its list has selected (Selection on its first member), then
    // that item's name.
    chosenItem,
    chosenText,
    // The showing children only, asked of the toolkit in one query: what a long list (a web page)
    // holds for the snapshot. Fills `children` when it succeeds.
    showingChildren,
    // Name, description, child count and identifier in one read where the toolkit allows it.
    properties,
    // Where the text itself is drawn, read after the text (its length in characters is the end).
    textExtents,
    // Whether the toolkit finds the element at its own centre (a hit test asked of the element itself,
    // read after its frame): GTK 4 finds nothing in a widget it does not draw.
    pickedAtCentre,
    count
};

using AtspiFields = std::uint32_t;
inline constexpr AtspiFields fieldBit(AtspiField field) { return AtspiFields{1} << static_cast<int>(field); }
inline constexpr AtspiFields fieldBits(std::initializer_list<AtspiField> fields) {
    AtspiFields result = 0;
    for (auto field : fields) result |= fieldBit(field);
    return result;
}

struct AtspiNode {
    AtspiRef ref;
    AtspiFields known = 0;
    // The reason a field could not be read, for the fields that failed.
    std::array<AXError, static_cast<int>(AtspiField::count)> errors{};

    std::uint32_t role = 0;
    std::string name;
    std::string description;
    std::uint64_t states = 0;
    AtspiRef parent;
    int childCount = 0;
    std::vector<AtspiRef> children;
    // Aligned with children.
    std::vector<std::uint64_t> childStates;
    CGRect extents;
    std::string text;
    // The text's length in characters as the toolkit counts them (object markers included).
    std::int32_t textLength = 0;
    CGRect textExtents;
    double number = 0;
    std::string uri;
    std::string identifier;
    std::string localizedRole;
    // Interfaces that change what an element is read for (only a hyperlink has a target to ask).
    std::uint32_t interfaces = 0;
    std::uint32_t parentRole = 0;
    std::string placeholder;
    AtspiRef chosenItem;
    std::string chosenText;
    // A text whose pieces are static texts of their own, or a cell whose members are the cells drawn
    // (set in a snapshot): it stands for a group.
    bool textInChildren = false;
    bool pickedAtCentre = false;
    // Its frame spans its showing members' (set in a snapshot): its toolkit knew none.
    bool framedByMembers = false;
    // Whether it cuts its members to its frame, where its role does not tell (set in a snapshot; see
    // AtspiClipping).
    std::optional<bool> clipsMembers;
    // The toolkit puts an entry's placeholder where others put the tooltip.
    bool descriptionIsPlaceholder = false;

    bool has(AtspiField field) const { return known & fieldBit(field); }
    AXError error(AtspiField field) const { return errors[static_cast<int>(field)]; }
    // Known, or failed: nothing more to fetch.
    bool settled(AtspiField field) const { return has(field) || error(field) != kAXErrorSuccess; }
    void set(AtspiField field) {
        known |= fieldBit(field);
        errors[static_cast<int>(field)] = kAXErrorSuccess;
    }
    void fail(AtspiField field, AXError code) { errors[static_cast<int>(field)] = code; }
    // Unknown again, to be read afresh.
    void forget(AtspiField field) {
        known &= ~fieldBit(field);
        errors[static_cast<int>(field)] = kAXErrorSuccess;
    }

    bool isShowing() const { return atspiState::has(states, atspiState::showing); }
    bool isApplicationRoot() const { return ref.path == AtspiRef::kRootPath; }
    bool isTopLevel() const { return !isApplicationRoot() && parent.bus == ref.bus && parent.path == AtspiRef::kRootPath; }
};

namespace atspiInterface {
inline constexpr std::uint32_t hyperlink = 1;
inline constexpr std::uint32_t text = 2;
}

// Text longer than this is cut: a value is for matching, not for copying a document.
inline constexpr std::size_t kMaxTextBytes = 4096;
// Bounds on what one element may list.
inline constexpr std::size_t kMaxChildren = 2000;
// Past this many children a list is read by what is shown, not whole: a web page lists thousands of
// elements of which a few hundred are on screen.
inline constexpr int kLongList = 64;

}  // namespace swisky
