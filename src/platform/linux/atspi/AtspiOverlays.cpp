#include "platform/linux/atspi/AtspiOverlays.h"

#include <unordered_set>

#include "platform/linux/atspi/AtspiFrames.h"
#include "platform/linux/atspi/AtspiShownTexts.h"

namespace swisky {

namespace {

using NodeMap = std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>;

// How deep under a layer its leaves are looked for (a video's controls lie four boxes down).
constexpr int kMaxLayerDepth = 8;

const AtspiNode* showingNode(const NodeMap& nodes, const AtspiRef& ref) {
    auto found = nodes.find(ref);
    if (found == nodes.end() || !found->second.has(AtspiField::states) || !found->second.isShowing()) return nullptr;
    return &found->second;
}

bool covers(const AtspiNode& layer, const AtspiNode& below) {
    if (!hasUsableExtents(layer) || !hasUsableExtents(below)) return false;
    auto shared = CGRectIntersection(layer.extents, below.extents);
    return shared.size.width > 0 && shared.size.height > 0;
}

// The members of the node drawn over an earlier member.
std::vector<const AtspiNode*> layersOf(const AtspiNode& node, const NodeMap& nodes) {
    std::vector<const AtspiNode*> members, layers;
    for (const auto& ref : node.children)
        if (const auto* member = showingNode(nodes, ref)) members.push_back(member);
    for (std::size_t i = 1; i < members.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (covers(*members[i], *members[j])) {
                layers.push_back(members[i]);
                break;
            }
    return layers;
}

}  // namespace

std::vector<AtspiRef> overlaidLeaves(const NodeMap& nodes) {
    std::vector<AtspiRef> leaves;
    std::unordered_set<AtspiRef, AtspiRefHash> seen;
    for (const auto& [ref, node] : nodes) {
        if (!node.isShowing() || node.children.size() < 2) continue;
        for (const auto* layer : layersOf(node, nodes)) {
            std::vector<std::pair<const AtspiNode*, int>> stack{{layer, 0}};
            while (!stack.empty() && leaves.size() < kMaxOverlaidLeaves) {
                auto [current, depth] = stack.back();
                stack.pop_back();
                if (!seen.insert(current->ref).second) continue;
                if (current->children.empty()) {
                    if (hasUsableExtents(*current)) leaves.push_back(current->ref);
                    continue;
                }
                if (depth >= kMaxLayerDepth) continue;
                for (const auto& child : current->children)
                    if (const auto* member = showingNode(nodes, child)) stack.emplace_back(member, depth + 1);
            }
        }
    }
    return leaves;
}

void hideUnpicked(NodeMap& nodes, const std::vector<AtspiRef>& asked) {
    for (const auto& ref : asked) {
        auto found = nodes.find(ref);
        if (found != nodes.end() && found->second.has(AtspiField::pickedAtCentre) && !found->second.pickedAtCentre)
            stopShowing(found->second, nodes);
    }
}

}  // namespace swisky
