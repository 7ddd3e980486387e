#include "platform/linux/atspi/AtspiClipping.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "platform/linux/atspi/AtspiFrames.h"
#include "platform/linux/atspi/AtspiRoles.h"
#include "platform/linux/atspi/AtspiShownTexts.h"

namespace swisky {

namespace {

using NodeMap = std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>;

constexpr int kMaxDepth = 64;
// A member smaller than this on a side says nothing when hidden: pages keep texts for screen readers
// in boxes of a pixel, which browsers report as not showing wherever they are.
constexpr double kLeastHiddenSide = 3;
// Members compared with their later siblings for covers, per container: a tab bar or a tool bar;
// a long list's rows do not cover one another.
constexpr std::size_t kMaxCoveredMembers = static_cast<std::size_t>(kLongList);

bool isDocument(const AtspiNode& node) { return node.role == atspiRole::documentWeb || node.role == 82; }

bool hasArea(const CGRect& rect) { return rect.width() > 0 && rect.height() > 0; }

// A member the browser says is not showing, though it has a size and lies in the view.
bool isHiddenInView(const AtspiNode& member, const CGRect& view) {
    if (!member.has(AtspiField::states) || member.isShowing() || !hasUsableExtents(member)) return false;
    if (member.extents.width() < kLeastHiddenSide || member.extents.height() < kLeastHiddenSide) return false;
    return hasArea(CGRectIntersection(member.extents, view));
}

bool hidesAMemberInView(const AtspiNode& node, const NodeMap& nodes, const CGRect& view) {
    return std::any_of(node.children.begin(), node.children.end(), [&](const AtspiRef& ref) {
        auto found = nodes.find(ref);
        return found != nodes.end() && isHiddenInView(found->second, view);
    });
}

// Later members of a Qt container are drawn over earlier ones: each member keeps what none covers.
void cutCoveredMembers(const AtspiNode& node, NodeMap& nodes) {
    if (node.children.size() < 2 || node.children.size() > kMaxCoveredMembers) return;
    std::vector<AtspiNode*> members;
    for (const auto& ref : node.children) {
        auto found = nodes.find(ref);
        if (found != nodes.end() && found->second.isShowing() && hasUsableExtents(found->second))
            members.push_back(&found->second);
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        auto& member = *members[i];
        if (!member.children.empty()) continue;  // only a leaf: a box's own members may stand beside the cover
        for (std::size_t j = i + 1; j < members.size() && hasArea(member.extents); ++j)
            member.extents = uncoveredPart(member.extents, members[j]->extents);
        if (!hasArea(member.extents)) stopShowing(member, nodes);
    }
}

}  // namespace

CGRect uncoveredPart(const CGRect& frame, const CGRect& cover) {
    const bool acrossHeight = cover.minY() <= frame.minY() && cover.maxY() >= frame.maxY();
    const bool acrossWidth = cover.minX() <= frame.minX() && cover.maxX() >= frame.maxX();
    if (!hasArea(CGRectIntersection(frame, cover))) return frame;
    if (acrossHeight && acrossWidth) return CGRectMake(frame.minX(), frame.minY(), 0, 0);
    if (acrossHeight && cover.minX() <= frame.minX())
        return CGRectMake(cover.maxX(), frame.minY(), frame.maxX() - cover.maxX(), frame.height());
    if (acrossHeight && cover.maxX() >= frame.maxX())
        return CGRectMake(frame.minX(), frame.minY(), cover.minX() - frame.minX(), frame.height());
    if (acrossWidth && cover.minY() <= frame.minY())
        return CGRectMake(frame.minX(), cover.maxY(), frame.width(), frame.maxY() - cover.maxY());
    if (acrossWidth && cover.maxY() >= frame.maxY())
        return CGRectMake(frame.minX(), frame.minY(), frame.width(), cover.minY() - frame.minY());
    return frame;
}

void markClippingContainers(const AtspiRef& window, NodeMap& nodes, const AtspiToolkitRules& rules) {
    if (!rules.showsPagesAsDocuments && !rules.membersDrawnInsideParents) return;
    auto root = nodes.find(window);
    if (root == nodes.end()) return;
    struct Visit {
        AtspiNode* node;
        // What may be seen of a member here: the window, narrowed by the page and the containers that cut.
        std::optional<CGRect> view;
        bool inPage;
        int depth;
    };
    std::vector<Visit> stack{{&root->second, std::nullopt, false, 0}};
    std::unordered_set<const AtspiNode*> reached{&root->second};
    while (!stack.empty()) {
        auto [node, view, inPage, depth] = stack.back();
        stack.pop_back();
        if (rules.membersDrawnInsideParents) {
            if (!node->children.empty()) node->clipsMembers = true;
            cutCoveredMembers(*node, nodes);
        } else if (isDocument(*node)) {
            inPage = true;  // a page's own frame is its view: its role says it cuts
        } else if (inPage && !node->children.empty()) {
            node->clipsMembers = view && hidesAMemberInView(*node, nodes, *view);
        }
        if (hasUsableExtents(*node) && (isDocument(*node) || node->clipsMembers.value_or(false) || depth == 0))
            view = view ? CGRectIntersection(*view, node->extents) : node->extents;
        if (depth >= kMaxDepth) continue;
        for (const auto& child : node->children) {
            auto found = nodes.find(child);
            if (found != nodes.end() && reached.insert(&found->second).second)
                stack.push_back({&found->second, view, inPage, depth + 1});
        }
    }
}

}  // namespace swisky
