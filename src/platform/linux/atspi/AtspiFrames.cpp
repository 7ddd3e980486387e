#include "platform/linux/atspi/AtspiFrames.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace swisky {

namespace {
constexpr int kMaxDepth = 64;
// Window managers and toolkits round frames differently by a pixel or two.
constexpr double kSamePlace = 2;

// A member that fills its parent but reports another origin, from another toolkit's origin: of the
// very same size, or (LibreOffice's GTK sheet-tab buttons in Calc's own tab bar, 24 pixels high in a
// bar of 23) within a pixel or two of it and clearly elsewhere, as a menu bar's height away.
bool isAtSeam(const CGRect& parentReported, const CGRect& member) {
    if (member.size == parentReported.size) return true;
    const bool sameSize = std::abs(member.width() - parentReported.width()) <= kSamePlace &&
                          std::abs(member.height() - parentReported.height()) <= kSamePlace;
    const bool elsewhere = std::abs(member.minX() - parentReported.minX()) > kSamePlace ||
                           std::abs(member.minY() - parentReported.minY()) > kSamePlace;
    return sameSize && elsewhere;
}

bool isNear(const CGRect& a, const CGRect& b) {
    return std::abs(a.minX() - b.minX()) <= kSamePlace && std::abs(a.minY() - b.minY()) <= kSamePlace &&
           std::abs(a.width() - b.width()) <= kSamePlace && std::abs(a.height() - b.height()) <= kSamePlace;
}

// Toolkits offer factors such as 1.25, 1.5 and 2; a smaller difference is a window's decorations.
constexpr double kLeastScale = 0.2;
// Sides rounded to whole pixels after scaling differ by a pixel or two.
constexpr double kScaleAgreement = 0.02;

std::optional<double> scaleOf(const CGRect& reported, const CGRect& area) {
    if (reported.width() <= 0 || reported.height() <= 0 || area.width() <= 0 || area.height() <= 0) return std::nullopt;
    const double x = area.width() / reported.width(), y = area.height() / reported.height();
    if (std::abs(x - y) > kScaleAgreement * x) return std::nullopt;
    // Factors are set in hundredths at most; the sides' rounding blurs the last digits.
    const double scale = std::round((x + y) / 2 * 100) / 100;
    if (std::abs(scale - 1) < kLeastScale) return std::nullopt;
    const double slack = kSamePlace + scale;
    if (std::abs(reported.minX() * scale - area.minX()) > slack || std::abs(reported.minY() * scale - area.minY()) > slack)
        return std::nullopt;
    return scale;
}
}  // namespace

bool hasUsableExtents(const AtspiNode& node) {
    const auto& e = node.extents;
    return node.has(AtspiField::extents) && e.size.width > 0 && e.size.height > 0 && e.origin.x > -(1 << 30) &&
           e.origin.y > -(1 << 30);
}

std::vector<AtspiFrameSeam> reconcileFrames(const AtspiRef& window,
                                            std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>& nodes) {
    std::vector<AtspiFrameSeam> seams;
    struct Visit {
        AtspiNode* node;
        CGPoint shift;
        int depth;
    };
    auto root = nodes.find(window);
    if (root == nodes.end()) return seams;
    std::vector<Visit> stack{{&root->second, {0, 0}, 0}};
    // A tree that leads back to an element already reached (an application's cache listing the same
    // children under two parents, the window among them) is walked once: each element moves once,
    // by the first path that reaches it.
    std::unordered_set<const AtspiNode*> reached{&root->second};
    while (!stack.empty()) {
        auto [node, shift, depth] = stack.back();
        stack.pop_back();
        const bool framed = hasUsableExtents(*node);
        if (framed) {
            node->extents.origin.x += shift.x;
            node->extents.origin.y += shift.y;
        }
        if (depth >= kMaxDepth) continue;
        for (const auto& child : node->children) {
            auto other = nodes.find(child);
            if (other == nodes.end() || !reached.insert(&other->second).second) continue;
            auto childShift = shift;
            if (framed && hasUsableExtents(other->second) &&
                isAtSeam(movedBy(node->extents, {-shift.x, -shift.y}), other->second.extents)) {
                const auto& origin = other->second.extents.origin;
                childShift = {node->extents.origin.x - origin.x, node->extents.origin.y - origin.y};
                if (childShift != shift && seams.size() < kMaxFrameSeams) seams.push_back({child, childShift});
            }
            stack.push_back({&other->second, childShift, depth + 1});
        }
    }
    return seams;
}

void frameFromMembers(const AtspiRef& window, std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>& nodes) {
    auto unknown = [](const AtspiNode& node) {
        return node.has(AtspiField::extents) && (node.extents.size.width < 0 || node.extents.size.height < 0) &&
               node.isShowing();
    };
    // Parents before their members, so that the reverse order frames members first; an element
    // reached again through a loop is not walked again.
    std::vector<AtspiNode*> order;
    auto root = nodes.find(window);
    if (root == nodes.end()) return;
    std::unordered_set<const AtspiNode*> reached{&root->second};
    std::vector<std::pair<AtspiNode*, int>> stack{{&root->second, 0}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        order.push_back(node);
        if (depth >= kMaxDepth) continue;
        for (const auto& child : node->children) {
            auto found = nodes.find(child);
            if (found != nodes.end() && reached.insert(&found->second).second) stack.emplace_back(&found->second, depth + 1);
        }
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto& node = **it;
        if (!unknown(node)) continue;
        std::optional<CGRect> span;
        for (const auto& child : node.children) {
            auto found = nodes.find(child);
            if (found == nodes.end() || !found->second.isShowing() || !hasUsableExtents(found->second)) continue;
            span = span ? CGRectUnion(*span, found->second.extents) : found->second.extents;
        }
        if (!span) continue;
        node.extents = *span;
        node.framedByMembers = true;
    }
}

std::optional<CGPoint> windowRelativeOffset(const CGRect& reported, const WindowPlacement& placement) {
    if (isNear(reported, placement.frame) || isNear(reported, placement.area)) return std::nullopt;
    if (reported.minX() != 0 || reported.minY() != 0) return std::nullopt;
    // A window that reports more than the X server gives it is some other window.
    if (reported.width() > placement.area.width() + kSamePlace || reported.height() > placement.area.height() + kSamePlace)
        return std::nullopt;
    auto margins = placement.toolkitMargins.value_or(
        CGPoint{std::max(0.0, (placement.area.width() - reported.width()) / 2),
                std::max(0.0, (placement.area.height() - reported.height()) / 2)});
    CGPoint offset{placement.area.minX() + margins.x, placement.area.minY() + margins.y};
    if (offset.x == 0 && offset.y == 0) return std::nullopt;
    return offset;
}

CGRect movedBy(const CGRect& frame, CGPoint offset) {
    return CGRectMake(frame.minX() + offset.x, frame.minY() + offset.y, frame.width(), frame.height());
}


std::optional<double> frameScale(const std::vector<CGRect>& reportedWindows, const std::vector<CGRect>& xAreas) {
    for (const auto& reported : reportedWindows)
        for (const auto& area : xAreas)
            if (auto scale = scaleOf(reported, area)) return scale;
    return std::nullopt;
}

CGRect scaledBy(const CGRect& frame, double scale) {
    if (scale == 1 || frame.minX() <= -(1 << 30) || frame.minY() <= -(1 << 30)) return frame;
    return CGRectMake(frame.minX() * scale, frame.minY() * scale, frame.width() * scale, frame.height() * scale);
}

void moveFrames(std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>& nodes, CGPoint offset) {
    for (auto& [ref, node] : nodes) {
        if (hasUsableExtents(node)) node.extents = movedBy(node.extents, offset);
    }
}

}  // namespace swisky
