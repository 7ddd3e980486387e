#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "foundation/Value.h"

namespace swisky {

// A predicate over window-information dictionaries, for the subset of the predicate format
// language Swisky uses: key paths (kCGWindowBounds.X), = == != < <= > >=, && and AND,
// number and quoted text literals.
class NSPredicate {
public:
    // Absent when the text cannot be parsed.
    static std::optional<NSPredicate> predicateWithFormat(std::string_view format);
    bool evaluateWithObject(const Value& object) const;

    struct Node;

private:
    explicit NSPredicate(std::shared_ptr<const Node> root) : root_(std::move(root)) {}
    std::shared_ptr<const Node> root_;
};

}  // namespace swisky
