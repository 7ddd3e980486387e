#pragma once

#include <cstdint>
#include <sys/types.h>

#include "foundation/Value.h"

namespace swisky {

using SimNodeId = std::uint64_t;
inline constexpr SimNodeId kSimNoNode = 0;

// An element reference of the in-memory desktop: it names one node of one desktop. The
// application element of a pid with no process names no node but remembers the pid.
class SimElement final : public AXUIElement {
public:
    SimElement(std::uint64_t desktop, SimNodeId node, pid_t pid) : desktop_(desktop), node_(node), pid_(pid) {}

    bool sameElement(const AXUIElement& other) const override;
    std::size_t hash() const override;

    std::uint64_t desktop() const { return desktop_; }
    SimNodeId node() const { return node_; }
    pid_t pid() const { return pid_; }

private:
    std::uint64_t desktop_;
    SimNodeId node_;
    pid_t pid_;
};

}  // namespace swisky
