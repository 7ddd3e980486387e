#include "platform/linux/atspi/AtspiSnapshotBuilder.h"

#include <algorithm>
#include <deque>
#include <map>
#include <thread>
#include <unordered_set>

#include <QDBusObjectPath>

#include "platform/linux/atspi/AtspiClipping.h"
#include "platform/linux/atspi/AtspiFrames.h"
#include "platform/linux/atspi/AtspiLayoutPrompt.h"
#include "platform/linux/atspi/AtspiListSlice.h"
#include "platform/linux/atspi/AtspiNodeAttributes.h"
#include "platform/linux/atspi/AtspiOverlays.h"
#include "platform/linux/atspi/AtspiReply.h"
#include "platform/linux/atspi/AtspiRoles.h"
#include "platform/linux/atspi/AtspiShownTexts.h"
#include "platform/linux/atspi/AtspiWalk.h"

namespace swisky {

namespace {

using F = AtspiField;

// How often, and how long apart, a long list without a frame is asked again (a browser just started
// took up to a second under load), within the gathering's deadline.
constexpr int kLayoutWaits = 40;
constexpr std::chrono::milliseconds kLayoutPause{25};
// A page's names are awaited with a few of its controls, asked again this far apart, and never into
// the part of the deadline that the rest of the gathering needs.
constexpr std::size_t kNameProbes = 8;
constexpr std::chrono::milliseconds kNamePause{40};
constexpr std::chrono::milliseconds kAfterNames{350};

// One object of the toolkit's cache. Newer bridges send the index in the parent and the child
// count; older ones (and Qt) send the list of children instead.
struct CacheItem {
    AtspiNode node;
    int indexInParent = -1;
    bool listsChildren = false;
};

// The two layouts of a cache item; anything else is not read.
bool isCacheItem(const QDBusArgument& argument) {
    auto signature = argument.currentSignature();
    return signature == QLatin1String("((so)(so)(so)iiassusau)") || signature == QLatin1String("((so)(so)(so)a(so)assusau)");
}

// Unpacking a reply is work of its own (a list of 200,000 children takes a few hundred
// milliseconds): it stops at the gathering's deadline too.
bool hasPassed(AtspiDeadline deadline) { return std::chrono::steady_clock::now() >= deadline; }

std::optional<CacheItem> readCacheItem(const QDBusArgument& argument, AtspiDeadline deadline) {
    if (!isCacheItem(argument)) return std::nullopt;
    CacheItem item;
    auto& node = item.node;
    argument.beginStructure();
    node.ref = atspiReply::ref(argument);
    atspiReply::ref(argument);  // the application
    node.parent = atspiReply::ref(argument);
    if (argument.currentType() == QDBusArgument::ArrayType) {
        argument.beginArray();
        int listed = 0;
        for (; !argument.atEnd(); ++listed) {
            if (listed % 1024 == 1023 && hasPassed(deadline)) return std::nullopt;
            auto child = atspiReply::ref(argument);
            if (node.children.size() < kMaxChildren) node.children.push_back(std::move(child));
        }
        argument.endArray();
        node.childCount = listed;
        item.listsChildren = true;
    } else {
        int index = 0, count = 0;
        argument >> index >> count;
        item.indexInParent = index;
        node.childCount = count;
    }
    QStringList interfaces;
    QString name, description;
    uint role = 0;
    argument >> interfaces >> name >> role >> description;
    node.states = atspiReply::states(argument);
    argument.endStructure();
    node.name = name.left(kMaxTextBytes).toStdString();
    node.description = description.left(kMaxTextBytes).toStdString();
    node.role = role;
    node.interfaces = atspiReply::interfaceFlags(interfaces);
    node.set(F::interfaces);
    node.set(F::role);
    node.set(F::name);
    node.set(F::description);
    node.set(F::states);
    node.set(F::parent);
    node.set(F::childCount);
    return item;
}

// At most kMaxCacheItems items: the rest of a flooding reply is never unpacked.
std::vector<CacheItem> readCacheItems(const QDBusMessage& reply, AtspiDeadline deadline) {
    std::vector<CacheItem> items;
    auto value = atspiReply::firstArgument(reply);
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()) return items;
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentType() != QDBusArgument::ArrayType) return items;
    argument.beginArray();
    while (!argument.atEnd() && items.size() < AtspiSnapshotBuilder::kMaxCacheItems) {
        auto item = readCacheItem(argument, deadline);
        if (!item) break;
        items.push_back(std::move(*item));
    }
    argument.endArray();
    return items;
}

}  // namespace

AtspiSnapshotRef AtspiSnapshotBuilder::build(const AtspiRef& window, AtspiDeadline deadline) {
    // An embedded document's layout runs while the rest of the window is read.
    prompt_.emplace(bus_, window);
    // The application's private bus is asked for once a gathering is over and used by the gatherings
    // after.
    bus_.preparePrivateBus(window.bus, AtspiBus::PrivateBusMoment::beforeGathering);
    struct AskAfter {
        AtspiBus& bus;
        const std::string& name;
        ~AskAfter() { bus.preparePrivateBus(name, AtspiBus::PrivateBusMoment::afterGathering); }
    } askAfter{bus_, window.bus};
    NodeMap nodes;
    if (!useToolkitCache_ || !loadFromCache(window, nodes, deadline)) {
        AtspiNode root;
        root.ref = window;
        AtspiFetcher(bus_, roleNames_, AtspiFetcher::Patience::deadline).fetch({{&root, AtspiWalk::factFields() | fieldBit(F::parent)}}, deadline);
        if (!root.has(F::role)) return nullptr;
        std::optional<CGRect> area;
        if (hasUsableExtents(root)) area = root.extents;
        nodes.emplace(window, std::move(root));
        walkBelow({window}, nodes, area, deadline);
    }
    keepSubtree(window, nodes);
    awaitPageNames(nodes, deadline);
    deriveFromNeighbours(nodes);
    fetchShowingDetails(nodes, deadline);
    hideUndrawnLayers(window, nodes, deadline);
    settleShownTexts(nodes);
    auto seams = reconcileFrames(window, nodes);
    frameFromMembers(window, nodes);
    placeOnScreen(window, nodes);
    markClippingContainers(window, nodes, bus_.toolkitRules(window.bus));

    auto snapshot = std::make_shared<AtspiSnapshot>();
    snapshot->seams = std::move(seams);
    snapshot->window = window;
    snapshot->complete = std::chrono::steady_clock::now() < deadline;
    snapshot->nodes = std::move(nodes);
    snapshot->builtAt = std::chrono::steady_clock::now();
    return snapshot;
}

bool AtspiSnapshotBuilder::loadFromCache(const AtspiRef& window, NodeMap& nodes, AtspiDeadline deadline) {
    if (!bus_.toolkitRules(window.bus).quickObjectCache) return false;
    bus_.ensureEventListener();
    // The toolkit's cache answers with a whole application in one reply, which replaces hundreds of
    // calls: it may take what the gathering has left, never longer.
    int timeout = millisecondsLeft(deadline);
    if (timeout <= 0) return false;
    auto reply = bus_.call({window.bus, "/org/a11y/atspi/cache"}, "org.a11y.atspi.Cache", "GetItems", {}, timeout,
                           AtspiCallSize::bulk);
    auto items = readCacheItems(reply, deadline);
    if (items.empty()) return false;

    // Children from the parents' side, in index order, where the cache lists no children.
    std::map<AtspiRef, std::vector<std::pair<int, AtspiRef>>> childrenOf;
    for (const auto& item : items) {
        if (!item.listsChildren) childrenOf[item.node.parent].emplace_back(item.indexInParent, item.node.ref);
    }
    std::vector<AtspiRef> gaps;
    for (auto& item : items) {
        auto& node = item.node;
        bool ordered = true;
        if (!item.listsChildren) {
            auto& listed = childrenOf[node.ref];
            std::sort(listed.begin(), listed.end());
            node.children.clear();
            for (const auto& [index, child] : listed) {
                if (node.children.size() == kMaxChildren) break;
                // Some children do not know their index (GTK's scroll bars): their order is unknown.
                ordered = ordered && index == static_cast<int>(node.children.size());
                node.children.push_back(child);
            }
        }
        // Objects that manage their descendants (tables) keep their children out of the cache. A
        // list cut at the bound is as complete as a live read would give it.
        bool whole = static_cast<int>(node.children.size()) == node.childCount || node.children.size() == kMaxChildren;
        if (ordered && whole) node.set(F::children);
        else if (node.isShowing() && node.childCount != 0) gaps.push_back(node.ref);
        nodes.emplace(node.ref, std::move(node));
    }
    if (!nodes.count(window)) return false;
    walkBelow(std::move(gaps), nodes, std::nullopt, deadline);
    return true;
}

void AtspiSnapshotBuilder::walkBelow(std::vector<AtspiRef> frontier, NodeMap& nodes,
                                      const std::optional<CGRect>& area, AtspiDeadline deadline) {
    AtspiFetcher stream(bus_, roleNames_, AtspiFetcher::Patience::deadline);
    AtspiWalk::Context context;
    context.rules = [this](const std::string& bus) -> const AtspiToolkitRules& { return bus_.toolkitRules(bus); };
    context.roleNames = &roleNames_;
    context.readLongList = [&](AtspiNode& list) { fetchLongList(list, area, stream, deadline); };
    context.between = [this] {
        if (prompt_) prompt_->promptIfAnswered();
    };
    AtspiWalk walk(std::move(context), nodes, area, stream, deadline);
    walk.run(frontier);
    detailed_.insert(walk.detailed().begin(), walk.detailed().end());
}

// A long list's members: those that may lie in the window, else the showing ones (all of them
// again where the toolkit cannot tell which are showing).
void AtspiSnapshotBuilder::fetchLongList(AtspiNode& list, const std::optional<CGRect>& area, AtspiFetcher& stream,
                                         AtspiDeadline deadline) {
    AtspiFetcher fetcher(bus_, roleNames_, AtspiFetcher::Patience::deadline);
    waitForLayout({&list}, deadline);
    if (area && hasUsableExtents(list)) {
        // A page's frame is its part on screen: only that part of the window matters.
        auto shown = CGRectIntersection(*area, list.extents);
        // Its steps share the walk's connection, whose answers go on being read meanwhile.
        auto step = [&](std::vector<AtspiWireCall> calls, AtspiCallSize size) { return stream.call(std::move(calls), size, deadline); };
        if (auto members = atspiListMembersWithin(step, list, shown)) {
            list.children = std::move(*members);
            list.set(F::children);
            return;
        }
    }
    fetcher.fetch({{&list, fieldBit(F::showingChildren)}}, deadline);
    if (!list.settled(F::children) || list.children.empty()) {
        list.forget(F::children);
        fetcher.fetch({{&list, fieldBit(F::children)}}, deadline);
    }
}

// A showing list without a frame has not been laid out for us yet: a browser lays out a page for
// the accessibility bus only once a client first asks, a moment later; until then its members have
// no frames either. Its frame is asked again until it has one.
void AtspiSnapshotBuilder::waitForLayout(const std::vector<AtspiNode*>& lists, AtspiDeadline deadline) {
    AtspiFetcher fetcher(bus_, roleNames_, AtspiFetcher::Patience::deadline);
    for (int wait = 0; wait < kLayoutWaits; ++wait) {
        std::vector<AtspiFetcher::Request> requests;
        for (auto* node : lists) {
            if (hasUsableExtents(*node)) continue;
            node->forget(F::extents);
            requests.push_back({node, fieldBit(F::extents)});
        }
        if (requests.empty() || std::chrono::steady_clock::now() + kLayoutPause >= deadline) return;
        if (prompt_) prompt_->promptIfAnswered();
        std::this_thread::sleep_for(kLayoutPause);
        fetcher.fetch(requests, deadline);
    }
}

// Each element is queued once, however many parents list it (a loop back to the window among them).
void AtspiSnapshotBuilder::keepSubtree(const AtspiRef& window, NodeMap& nodes) {
    NodeMap kept;
    treeOrder_.clear();
    std::unordered_set<AtspiRef, AtspiRefHash> queued{window};
    std::deque<std::pair<AtspiRef, int>> queue{{window, 0}};
    while (!queue.empty() && kept.size() < kMaxNodes) {
        auto [ref, depth] = queue.front();
        queue.pop_front();
        auto found = nodes.find(ref);
        if (found == nodes.end()) continue;
        if (depth < kMaxDepth) {
            for (const auto& child : found->second.children)
                if (queued.insert(child).second) queue.emplace_back(child, depth + 1);
        }
        kept.emplace(ref, std::move(found->second));
        treeOrder_.push_back(ref);
    }
    nodes = std::move(kept);
}

// A nameless control may be one a finished page leaves nameless: a few are asked once, with the
// documents still nameless, and the page waited for only while it has named none of them at all.
// Only a browser that names its pages late is asked again.
void AtspiSnapshotBuilder::awaitPageNames(NodeMap& nodes, AtspiDeadline deadline) {
    if (nodes.empty() || !bus_.toolkitRules(nodes.begin()->first.bus).namesPagesLate) return;
    static const AtspiHeldPages none;
    const auto& held = heldPages_ ? *heldPages_ : none;
    auto names = pageNamesOf(nodes, held);
    while (!names.namelessControls.empty()) {
        const auto before = names.namelessControls.size();
        names.namelessControls.resize(std::min(before, kNameProbes));
        names.namelessControls.insert(names.namelessControls.end(), names.namelessDocuments.begin(),
                                      names.namelessDocuments.end());
        askNamesAgain(nodes, names.namelessControls, deadline);
        names = pageNamesOf(nodes, held);
        if (names.namelessControls.size() < before) return askNamesAgain(nodes, names.nameless, deadline);
        if (!names.pending() || std::chrono::steady_clock::now() + kNamePause + kAfterNames >= deadline) return;
        if (prompt_) prompt_->promptIfAnswered();
        std::this_thread::sleep_for(kNamePause);
    }
}

void AtspiSnapshotBuilder::askNamesAgain(NodeMap& nodes, const std::vector<AtspiRef>& refs, AtspiDeadline deadline) {
    std::vector<AtspiFetcher::Request> requests;
    for (const auto& ref : refs) {
        auto& node = nodes.at(ref);
        node.forget(F::name);
        requests.push_back({&node, fieldBit(F::name)});
    }
    AtspiFetcher(bus_, roleNames_, AtspiFetcher::Patience::deadline).fetch(requests, deadline);
}

void AtspiSnapshotBuilder::deriveFromNeighbours(NodeMap& nodes) {
    bool placeholders = !nodes.empty() && bus_.toolkitRules(nodes.begin()->first.bus).descriptionIsPlaceholder;
    for (auto& [ref, node] : nodes) {
        node.descriptionIsPlaceholder = placeholders;
        node.set(F::toolkit);
        if (node.has(F::children)) {
            bool allKnown = true;
            node.childStates.clear();
            for (const auto& child : node.children) {
                auto found = nodes.find(child);
                if (found == nodes.end() || !found->second.has(F::states)) {
                    allKnown = false;
                    break;
                }
                node.childStates.push_back(found->second.states);
            }
            if (allKnown) node.set(F::childStates);
            else node.childStates.clear();
        }
        if (node.has(F::parent)) {
            if (node.isTopLevel()) {
                node.parentRole = atspiRole::application;
                node.set(F::parentRole);
            } else if (auto parent = nodes.find(node.parent); parent != nodes.end() && parent->second.has(F::role)) {
                node.parentRole = parent->second.role;
                node.set(F::parentRole);
            }
        }
        if (node.has(F::role) && bus_.toolkitRules(ref.bus).sharesRoleDescription(node.role) &&
            roleNames_.find(ref.bus, node.role, node.localizedRole))
            node.set(F::localizedRole);
    }
}

// The details of the showing elements the walk has not asked already (those the toolkit's cache listed),
// asked from the window down: a gathering cut by its deadline has the frames of the containers and of
// their first members, which show, rather than frames strewn over the tree, which do not.
void AtspiSnapshotBuilder::fetchShowingDetails(NodeMap& nodes, AtspiDeadline deadline) {
    std::vector<AtspiFetcher::Request> requests;
    std::map<std::uint32_t, AtspiNode*> roleNameAskers;
    for (const auto& ref : treeOrder_) {
        auto& node = nodes.at(ref);
        if (!node.has(F::role)) continue;
        const bool shared = bus_.toolkitRules(ref.bus).sharesRoleDescription(node.role);
        if (!node.has(F::localizedRole) && shared) roleNameAskers.try_emplace(node.role, &node);
        if (node.isShowing() && !detailed_.count(ref)) requests.push_back({&node, atspiDetailFields(node, bus_.toolkitRules(ref.bus))});
    }
    for (auto& [role, node] : roleNameAskers) requests.push_back({node, fieldBit(F::localizedRole)});
    AtspiFetcher(bus_, roleNames_, AtspiFetcher::Patience::deadline).fetch(requests, deadline);

    // The texts of nameless static texts and headings, from those that turned out to offer the text
    // interface; where the texts of headings and paragraphs are drawn.
    requests.clear();
    for (auto& [ref, node] : nodes) {
        auto fields = (missingFields(node, "AXValue") | missingBlockTextFields(node)) & fieldBit(F::text);
        fields |= missingTextFrameFields(node, nodes);
        if (fields) requests.push_back({&node, fields});
    }
    if (!requests.empty()) AtspiFetcher(bus_, roleNames_, AtspiFetcher::Patience::deadline).fetch(requests, deadline);

    for (auto& [ref, node] : nodes) {
        if (node.has(F::role) && !node.has(F::localizedRole) &&
            bus_.toolkitRules(ref.bus).sharesRoleDescription(node.role) &&
            roleNames_.find(ref.bus, node.role, node.localizedRole))
            node.set(F::localizedRole);
    }
}

void AtspiSnapshotBuilder::hideUndrawnLayers(const AtspiRef& window, NodeMap& nodes, AtspiDeadline deadline) {
    if (!bus_.toolkitRules(window.bus).showingOnlyOnWindows) return;
    auto leaves = overlaidLeaves(nodes);
    if (leaves.empty()) return;
    std::vector<AtspiFetcher::Request> requests;
    for (const auto& ref : leaves) requests.push_back({&nodes.at(ref), fieldBit(F::pickedAtCentre)});
    AtspiFetcher(bus_, roleNames_, AtspiFetcher::Patience::deadline).fetch(requests, deadline);
    hideUnpicked(nodes, leaves);
}

// Frames relative to the window (GTK 4) become screen coordinates, measured against the X window.
void AtspiSnapshotBuilder::placeOnScreen(const AtspiRef& window, NodeMap& nodes) {
    auto found = nodes.find(window);
    if (!placement_ || found == nodes.end() || !hasUsableExtents(found->second)) return;
    const auto reported = found->second.extents;
    auto placement = placement_(window, reported);
    if (!placement) return;
    if (auto offset = windowRelativeOffset(reported, *placement)) moveFrames(nodes, *offset);
}

}  // namespace swisky
