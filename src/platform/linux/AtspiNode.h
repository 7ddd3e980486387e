#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/AXError.h"
#include "platform/Geometry.h"
#include "platform/linux/AtspiRef.h"

namespace swisky {

// The facts about one accessible object that the AX attributes are made from. A snapshot holds
// them filled in bulk; a live read fills only the ones an attribute needs.
enum class AtspiField : int {
    role,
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
    localizedRole,
    parentRole,
    toolkit,
    interfaces,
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
    double number = 0;
    std::string uri;
    std::string identifier;
    std::string localizedRole;
    std::uint32_t parentRole = 0;
    bool qtToolkit = false;
    // Interfaces that change what an element is (a button that is a hyperlink is a link).
    std::uint32_t interfaces = 0;

    bool has(AtspiField field) const { return known & fieldBit(field); }
    AXError error(AtspiField field) const { return errors[static_cast<int>(field)]; }
    // Known, or failed: nothing more to fetch.
    bool settled(AtspiField field) const { return has(field) || error(field) != kAXErrorSuccess; }
    void set(AtspiField field) {
        known |= fieldBit(field);
        errors[static_cast<int>(field)] = kAXErrorSuccess;
    }
    void fail(AtspiField field, AXError code) { errors[static_cast<int>(field)] = code; }

    bool isApplicationRoot() const { return ref.path == AtspiRef::kRootPath; }
    bool isTopLevel() const { return !isApplicationRoot() && parent.bus == ref.bus && parent.path == AtspiRef::kRootPath; }
};

namespace atspiInterface {
inline constexpr std::uint32_t hyperlink = 1;
}

// Text longer than this is cut: a value is for matching, not for copying a document.
inline constexpr std::size_t kMaxTextBytes = 4096;
// Bounds on what one element may list.
inline constexpr std::size_t kMaxChildren = 2000;

}  // namespace swisky
