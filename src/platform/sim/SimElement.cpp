#include "platform/sim/SimElement.h"

#include <functional>

namespace swisky {

bool SimElement::sameElement(const AXUIElement& other) const {
    auto sim = dynamic_cast<const SimElement*>(&other);
    return sim && sim->desktop_ == desktop_ && sim->node_ == node_ && sim->pid_ == pid_;
}

std::size_t SimElement::hash() const {
    // Node ids are unique within a desktop; the pid only tells apart elements of unknown processes.
    return std::hash<std::uint64_t>{}((desktop_ << 40) ^ (node_ << 20) ^ static_cast<std::uint64_t>(pid_));
}

}  // namespace swisky
