#include "platform/linux/AtspiSnapshotBuilder.h"

#include <algorithm>
#include <deque>
#include <map>
#include <thread>
#include <unordered_set>

#include <QDBusObjectPath>

#include "platform/linux/AtspiFrames.h"
#include "platform/linux/AtspiLayoutPrompt.h"
#include "platform/linux/AtspiListSlice.h"
#include "platform/linux/AtspiNodeAttributes.h"
#include "platform/linux/AtspiReply.h"
#include "platform/linux/AtspiRoles.h"
#include "platform/linux/AtspiShownTexts.h"

namespace swisky {

namespace {

using F = AtspiField;

const AtspiFields kBaseFields = fieldBits({F::role, F::name, F::description, F::states, F::childCount});
// The walk reads frames with the rest, to leave out what lies outside the window before reading it.
const AtspiFields kWalkFields = kBaseFields | fieldBits({F::extents, F::identifier});
// How often, and how long apart, a long list without a frame is asked again (a browser just started
// took up to a second under load), within the gathering's deadline.
constexpr int kLayoutWaits = 40;
constexpr std::chrono::milliseconds kLayoutPause{25};

bool isShowing(const AtspiNode& node) { return atspiState::has(node.states, atspiState::showing); }

// An element whose frame lies wholly outside the window's: its subtree is off screen too (scrolled
// away in a long page), so it is not read.
bool isOutside(const AtspiNode& node, const std::optional<CGRect>& area) {
    if (!area || !hasUsableExtents(node)) return false;
    return !CGRectIntersectsRect(node.extents, *area);
}

// A control whose members are never targets of their own: a link or a combo box, a button with at
// most one member (its label). Their members are read for their states only, which is what a
// list of visible members needs; but a nameless button's, whose text may lie in labels a box or two
// down (GTK 4's font button), are read whole.
bool keepsItsMembers(const AtspiNode& node) {
    const bool nameless = node.has(F::name) && node.name.empty();
    return node.role == atspiRole::link || node.role == atspiRole::comboBox ||
           (node.role == atspiRole::pushButton && node.childCount < 2 && !nameless);
}

// A sheet that makes its cells when asked (LibreOffice Calc lists 2^31 of them, as descendants it
// manages): a query of its members, even of the showing ones, makes the application visit them all,
// and it stops answering. It is read without members.
bool managesMembers(const AtspiNode& node) { return atspiState::has(node.states, atspiState::managesDescendants); }
bool makesMembersOnDemand(const AtspiNode& node) {
    return managesMembers(node) && (node.childCount < 0 || node.childCount > static_cast<int>(kMaxChildren));
}

// Where VISIBLE stands for SHOWING (GTK 4), the widgets of pages not shown (a stack's other pages)
// are VISIBLE too, with an empty frame: nothing under them is on the screen.
bool isHiddenVisible(const AtspiNode& node, const AtspiToolkitRules& rules) {
    return rules.showingOnlyOnWindows && node.has(F::extents) && node.extents.size.width == 0 &&
           node.extents.size.height == 0;
}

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

std::optional<CacheItem> readCacheItem(const QDBusArgument& argument) {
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
std::vector<CacheItem> readCacheItems(const QDBusMessage& reply) {
    std::vector<CacheItem> items;
    auto value = atspiReply::firstArgument(reply);
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()) return items;
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentType() != QDBusArgument::ArrayType) return items;
    argument.beginArray();
    while (!argument.atEnd() && items.size() < AtspiSnapshotBuilder::kMaxCacheItems) {
        auto item = readCacheItem(argument);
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
    // The application's private bus is asked for once a gathering is over (answering it may keep the
    // application busy for a moment) and used by the gatherings after.
    bus_.preparePrivateBus(window.bus, false);
    struct AskAfter {
        AtspiBus& bus;
        const std::string& name;
        ~AskAfter() { bus.preparePrivateBus(name, true); }
    } askAfter{bus_, window.bus};
    NodeMap nodes;
    if (!useToolkitCache_ || !loadFromCache(window, nodes, deadline)) {
        AtspiNode root;
        root.ref = window;
        AtspiFetcher(bus_, roleNames_, AtspiFetcher::Patience::deadline).fetch({{&root, kWalkFields | fieldBit(F::parent)}}, deadline);
        if (!root.has(F::role)) return nullptr;
        std::optional<CGRect> area;
        if (hasUsableExtents(root)) area = root.extents;
        nodes.emplace(window, std::move(root));
        loadLevels({window}, nodes, area, deadline);
    }
    keepSubtree(window, nodes);
    deriveFromNeighbours(nodes);
    fetchShowingDetails(nodes, deadline);
    settleShownTexts(nodes);
    auto seams = reconcileFrames(window, nodes);
    placeOnScreen(window, nodes);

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
    auto items = readCacheItems(reply);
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
        else if (isShowing(node) && node.childCount != 0) gaps.push_back(node.ref);
        nodes.emplace(node.ref, std::move(node));
    }
    if (!nodes.count(window)) return false;
    loadLevels(std::move(gaps), nodes, std::nullopt, deadline);
    return true;
}

void AtspiSnapshotBuilder::loadLevels(std::vector<AtspiRef> frontier, NodeMap& nodes,
                                      const std::optional<CGRect>& area, AtspiDeadline deadline) {
    AtspiFetcher fetcher(bus_, roleNames_, AtspiFetcher::Patience::deadline);
    // One level per two rounds: the children lists of the frontier, then the new nodes' facts.
    std::unordered_set<AtspiRef, AtspiRefHash> statesOnly;
    for (int depth = 0; depth < kMaxDepth && !frontier.empty() && nodes.size() < kMaxNodes; ++depth) {
        if (prompt_) prompt_->promptIfAnswered();
        fetchChildren(frontier, nodes, area, deadline);
        std::vector<AtspiRef> level;
        for (const auto& ref : frontier) {
            const bool closed = keepsItsMembers(nodes.at(ref));
            for (const auto& child : nodes.at(ref).children) {
                if (nodes.size() >= kMaxNodes) break;
                auto [it, added] = nodes.try_emplace(child);
                if (!added) continue;  // seen already: never walk a loop twice
                it->second.ref = child;
                it->second.parent = ref;
                it->second.set(F::parent);
                level.push_back(child);
                if (closed) statesOnly.insert(child);
            }
        }
        std::vector<AtspiFetcher::Request> requests;
        for (const auto& ref : level)
            requests.push_back({&nodes.at(ref), statesOnly.count(ref) ? fieldBit(F::states) : kWalkFields});
        fetcher.fetch(requests, deadline);

        // Children of elements that are not showing, or lie outside the window, are left for live
        // reads, should anyone ask; so are the members' own.
        frontier.clear();
        for (const auto& ref : level) {
            auto& node = nodes.at(ref);
            if (statesOnly.count(ref)) continue;
            if (node.has(F::childCount) && node.childCount == 0) node.set(F::children);  // a leaf: nothing to ask
            if (isHiddenVisible(node, bus_.toolkitRules(ref.bus))) node.states &= ~atspiState::bit(atspiState::showing);
            if (isShowing(node) && node.childCount > 0 && !isOutside(node, area)) frontier.push_back(ref);
        }
    }
}

// The children lists of the frontier: whole for short lists; for long ones the members that may lie
// in the window, else the showing members (whole again where the toolkit cannot tell which are
// showing).
void AtspiSnapshotBuilder::fetchChildren(const std::vector<AtspiRef>& frontier, NodeMap& nodes,
                                         const std::optional<CGRect>& area, AtspiDeadline deadline) {
    AtspiFetcher fetcher(bus_, roleNames_, AtspiFetcher::Patience::deadline);
    std::vector<AtspiNode*> longLists;
    std::vector<AtspiFetcher::Request> requests;
    // The toolkit's cache counts no members a node manages (-1): they are counted first.
    for (const auto& ref : frontier) {
        auto& node = nodes.at(ref);
        if (managesMembers(node) && node.childCount < 0) {
            node.forget(F::childCount);
            requests.push_back({&node, fieldBit(F::childCount)});
        }
    }
    fetcher.fetch(requests, deadline);
    requests.clear();
    for (const auto& ref : frontier) {
        auto& node = nodes.at(ref);
        if (makesMembersOnDemand(node)) {
            node.children.clear();
            node.childStates.clear();
            node.set(F::children);
            node.set(F::childStates);
        } else if (node.has(F::childCount) && node.childCount > kLongList) longLists.push_back(&node);
        else requests.push_back({&node, fieldBit(F::children)});
    }
    fetcher.fetch(requests, deadline);
    waitForLayout(longLists, deadline);
    requests.clear();
    for (auto* node : longLists) {
        if (area && hasUsableExtents(*node)) {
            // A page's frame is its part on screen: only that part of the window matters.
            auto shown = CGRectIntersection(*area, node->extents);
            if (auto members = atspiListMembersWithin(bus_, *node, shown, deadline)) {
                node->children = std::move(*members);
                node->set(F::children);
                continue;
            }
        }
        requests.push_back({node, fieldBit(F::showingChildren)});
    }
    fetcher.fetch(requests, deadline);

    requests.clear();
    for (auto* node : longLists) {
        if (!node->settled(F::children) || node->children.empty()) {
            node->forget(F::children);
            requests.push_back({node, fieldBit(F::children)});
        }
    }
    if (!requests.empty()) fetcher.fetch(requests, deadline);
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

void AtspiSnapshotBuilder::keepSubtree(const AtspiRef& window, NodeMap& nodes) {
    NodeMap kept;
    std::deque<std::pair<AtspiRef, int>> queue{{window, 0}};
    while (!queue.empty() && kept.size() < kMaxNodes) {
        auto [ref, depth] = queue.front();
        queue.pop_front();
        auto found = nodes.find(ref);
        if (found == nodes.end() || kept.count(ref)) continue;
        if (depth < kMaxDepth) {
            for (const auto& child : found->second.children) queue.emplace_back(child, depth + 1);
        }
        kept.emplace(ref, std::move(found->second));
    }
    nodes = std::move(kept);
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

void AtspiSnapshotBuilder::fetchShowingDetails(NodeMap& nodes, AtspiDeadline deadline) {
    std::vector<AtspiFetcher::Request> requests;
    std::map<std::uint32_t, AtspiNode*> roleNameAskers;
    for (auto& [ref, node] : nodes) {
        if (!node.has(F::role)) continue;
        const bool shared = bus_.toolkitRules(ref.bus).sharesRoleDescription(node.role);
        if (!node.has(F::localizedRole) && shared) roleNameAskers.try_emplace(node.role, &node);
        if (!isShowing(node)) continue;
        AtspiFields fields = fieldBits({F::extents, F::identifier});
        if (!shared) fields |= fieldBit(F::localizedRole);
        switch (valueSourceOf(node.role, node.states, node.childCount)) {
            case AtspiValueSource::text:
                fields |= fieldBit(F::text);
                if (!node.descriptionIsPlaceholder) fields |= fieldBit(F::placeholder);
                break;
            case AtspiValueSource::number:
                fields |= fieldBit(F::number);
                break;
            case AtspiValueSource::name:
                if (node.has(F::name) && node.name.empty()) fields |= fieldBit(F::interfaces);
                break;
            case AtspiValueSource::chosenItem:
                fields |= fieldBits({F::chosenItem, F::chosenText});
                break;
            default:
                break;
        }
        if (node.role == atspiRole::link || node.role == atspiRole::pushButton) fields |= fieldBit(F::uri);
        fields |= missingHeadingTextFields(node);
        requests.push_back({&node, fields});
    }
    for (auto& [role, node] : roleNameAskers) requests.push_back({node, fieldBit(F::localizedRole)});
    AtspiFetcher(bus_, roleNames_, AtspiFetcher::Patience::deadline).fetch(requests, deadline);

    // The texts of nameless static texts and headings, from those that turned out to offer the text
    // interface.
    requests.clear();
    for (auto& [ref, node] : nodes) {
        if ((missingFields(node, "AXValue") | missingHeadingTextFields(node)) & fieldBit(F::text))
            requests.push_back({&node, fieldBit(F::text)});
    }
    if (!requests.empty()) AtspiFetcher(bus_, roleNames_, AtspiFetcher::Patience::deadline).fetch(requests, deadline);

    for (auto& [ref, node] : nodes) {
        if (node.has(F::role) && !node.has(F::localizedRole) &&
            bus_.toolkitRules(ref.bus).sharesRoleDescription(node.role) &&
            roleNames_.find(ref.bus, node.role, node.localizedRole))
            node.set(F::localizedRole);
    }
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
