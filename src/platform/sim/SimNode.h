#pragma once

#include <string>
#include <string_view>

#include "platform/sim/SimElement.h"
#include "platform/sim/SimNodeState.h"

namespace swisky {

class SimDesktop;

// A handle for staging one accessibility node of a SimDesktop. Cheap to copy; valid as long as
// its desktop lives. Setters return the handle so stagings chain.
class SimNode {
public:
    SimNode() = default;
    SimNode(SimDesktop* desktop, SimNodeId id) : desktop_(desktop), id_(id) {}

    SimNodeId id() const { return id_; }
    pid_t pid() const;
    // The element reference that denotes this node.
    AXUIElementRef element() const;

    SimNode& set(std::string_view attribute, Value value);
    SimNode& set(const ValueDict& attributes);
    // AXPosition and AXSize, top-left origin.
    SimNode& setFrame(const CGRect& frame);
    // The attribute is no longer known: it answers kAXErrorAttributeUnsupported.
    SimNode& unset(std::string_view attribute);
    // Reads of the attribute fail with the code (and no value) until `restore`.
    SimNode& fail(std::string_view attribute, AXError code);
    // Reads of the attribute answer the code together with a value.
    SimNode& answer(std::string_view attribute, AXError code, Value value);
    SimNode& restore(std::string_view attribute);
    // The whole multiple-attribute request fails with the code.
    SimNode& failMultiple(AXError code);
    SimNode& setParameterized(std::string_view attribute, SimParameterizedAnswer answer);
    // Writes are logged but not applied: either they fail with the code or they "succeed" unheard.
    SimNode& failWrites(std::string_view attribute, AXError code);
    SimNode& ignoreWrites(std::string_view attribute);
    SimNode& failAction(std::string_view action, AXError code);
    SimNode& setWindowNumber(CGWindowID number);

    // A new node of the same process appended to "AXChildren" and "AXVisibleChildren", whose
    // "AXParent" is this node.
    SimNode addChild(const ValueDict& attributes = {});
    // Appends an existing node (a cycle, a shared child) to "AXChildren" and "AXVisibleChildren".
    SimNode& addChild(const SimNode& child);
    // A new node of the same process appended to the list attribute only (e.g. "AXRows").
    SimNode addTo(std::string_view listAttribute, const ValueDict& attributes = {});
    SimNode& appendTo(std::string_view listAttribute, const SimNode& node);
    // A new node of the same process, linked to nothing.
    SimNode addNode(const ValueDict& attributes = {});

    // The stored value, staged answers ignored: for checking applied writes.
    Value value(std::string_view attribute) const;

    bool operator==(const SimNode& other) const { return desktop_ == other.desktop_ && id_ == other.id_; }

protected:
    // Throws std::logic_error for an empty handle.
    SimDesktop& desktop() const;

    SimDesktop* desktop_ = nullptr;
    SimNodeId id_ = kSimNoNode;

private:
    SimNode& edit(const std::function<void(SimNodeState&)>& change);
    SimNode& appendElement(std::string_view listAttribute, const AXUIElementRef& element);
};

}  // namespace swisky
