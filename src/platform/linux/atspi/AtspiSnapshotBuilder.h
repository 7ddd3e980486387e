#pragma once

#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/linux/atspi/AtspiFetcher.h"
#include "platform/linux/atspi/AtspiFrames.h"
#include "platform/linux/atspi/AtspiLatePage.h"
#include "platform/linux/atspi/AtspiLayoutPrompt.h"
#include "platform/linux/atspi/AtspiSnapshot.h"
#include "platform/linux/atspi/AtspiWalk.h"

namespace swisky {

// Gathers one window's subtree: roles, names, states and children from the toolkit's object cache
// in one call where it offers one, else by a walk whose every answer at once sends the calls it
// makes possible; the frames, texts and numbers of the showing elements are asked as soon as each
// is known to be showing. Bounded in depth, node count and time.
class AtspiSnapshotBuilder {
public:
    static constexpr std::size_t kMaxNodes = AtspiWalk::kMaxNodes;
    static constexpr int kMaxDepth = AtspiWalk::kMaxDepth;
    // Items read from one toolkit-cache reply, which lists the whole application (all its windows).
    static constexpr std::size_t kMaxCacheItems = 4 * kMaxNodes;

    AtspiSnapshotBuilder(AtspiBus& bus, AtspiRoleNames& roleNames, bool useToolkitCache = true)
        : bus_(bus), roleNames_(roleNames), useToolkitCache_(useToolkitCache) {}

    // Where the X server has a window, to measure the window's reported frame against.
    using Placement = std::function<std::optional<WindowPlacement>(const AtspiRef& window, const CGRect& reported)>;
    void setPlacement(Placement placement) { placement_ = std::move(placement); }
    // The pages gathered before, whose names are not awaited; none when not set.
    void setHeldPages(const AtspiHeldPages* held) { heldPages_ = held; }

    AtspiSnapshotRef build(const AtspiRef& window, AtspiDeadline deadline);

private:
    using NodeMap = std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>;

    bool loadFromCache(const AtspiRef& window, NodeMap& nodes, AtspiDeadline deadline);
    // Reads the subtrees under the frontier; `area` is the window's frame, when known.
    void walkBelow(std::vector<AtspiRef> frontier, NodeMap& nodes, const std::optional<CGRect>& area,
                    AtspiDeadline deadline);
    void fetchLongList(AtspiNode& list, const std::optional<CGRect>& area, AtspiFetcher& stream, AtspiDeadline deadline);
    void waitForLayout(const std::vector<AtspiNode*>& lists, AtspiDeadline deadline);
    void keepSubtree(const AtspiRef& window, NodeMap& nodes);
    // A page still unnamed is asked again, a little later, until its browser names it; names read
    // before they came are asked again.
    void awaitPageNames(NodeMap& nodes, AtspiDeadline deadline);
    void askNamesAgain(NodeMap& nodes, const std::vector<AtspiRef>& refs, AtspiDeadline deadline);
    void deriveFromNeighbours(NodeMap& nodes);
    void fetchShowingDetails(NodeMap& nodes, AtspiDeadline deadline);
    // GTK 4 tells an undrawn widget from a drawn one only by a hit test: the leaves of layers drawn over
    // other widgets (AtspiOverlays) are asked, and those not found where they are stop showing.
    void hideUndrawnLayers(const AtspiRef& window, NodeMap& nodes, AtspiDeadline deadline);
    void placeOnScreen(const AtspiRef& window, NodeMap& nodes);

    AtspiBus& bus_;
    AtspiRoleNames& roleNames_;
    bool useToolkitCache_;
    Placement placement_;
    const AtspiHeldPages* heldPages_ = nullptr;
    // Asks the window's embedded documents as soon as it has named them, at each level of the walk.
    std::optional<AtspiLayoutPrompt> prompt_;
    // The window's subtree, breadth first: the order details are asked in.
    std::vector<AtspiRef> treeOrder_;
    // The elements whose details the walk has asked already.
    std::unordered_set<AtspiRef, AtspiRefHash> detailed_;
};

}  // namespace swisky
