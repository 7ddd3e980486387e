#include "platform/linux/AtspiFrames.h"

#include <vector>

namespace swisky {

namespace {
constexpr int kMaxDepth = 64;
}

bool hasUsableExtents(const AtspiNode& node) {
    const auto& e = node.extents;
    return node.has(AtspiField::extents) && e.size.width > 0 && e.size.height > 0 && e.origin.x > -(1 << 30) &&
           e.origin.y > -(1 << 30);
}

void reconcileFrames(const AtspiRef& window, std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>& nodes) {
    struct Visit {
        AtspiRef ref;
        CGPoint shift;
        int depth;
    };
    std::vector<Visit> stack{{window, {0, 0}, 0}};
    while (!stack.empty()) {
        auto [ref, shift, depth] = stack.back();
        stack.pop_back();
        auto found = nodes.find(ref);
        if (found == nodes.end()) continue;
        auto& node = found->second;
        const bool framed = hasUsableExtents(node);
        if (framed) {
            node.extents.origin.x += shift.x;
            node.extents.origin.y += shift.y;
        }
        if (depth >= kMaxDepth) continue;
        for (const auto& child : node.children) {
            auto childShift = shift;
            auto other = nodes.find(child);
            if (framed && other != nodes.end() && hasUsableExtents(other->second) &&
                other->second.extents.size == node.extents.size) {
                const auto& origin = other->second.extents.origin;
                childShift = {node.extents.origin.x - origin.x, node.extents.origin.y - origin.y};
            }
            stack.push_back({child, childShift, depth + 1});
        }
    }
}

}  // namespace swisky
