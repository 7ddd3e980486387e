#include "platform/linux/atspi/AtspiLatePage.h"

#include <unordered_set>

#include "platform/linux/atspi/AtspiRoles.h"

namespace swisky {

namespace {

bool isControl(const AtspiNode& node) { return node.role == atspiRole::link || node.role == atspiRole::pushButton; }

bool isNameless(const AtspiNode& node) { return node.has(AtspiField::name) && node.name.empty(); }

bool isShowingDocument(const AtspiNode& node) { return node.role == atspiRole::documentWeb && node.isShowing(); }

}  // namespace

bool AtspiHeldPages::holds(const AtspiRef& document) const {
    std::lock_guard lock(mutex_);
    return pages_.count(document) != 0;
}

void AtspiHeldPages::note(const std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>& nodes) {
    std::lock_guard lock(mutex_);
    for (const auto& [ref, node] : nodes) {
        if (!isShowingDocument(node) || node.childCount <= 0 || !pages_.insert(ref).second) continue;
        order_.push_back(ref);
        if (order_.size() > kMaxPages) {
            pages_.erase(order_.front());
            order_.pop_front();
        }
    }
}

bool isPageToCome(const std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>& nodes, const AtspiToolkitRules& rules,
                  const AtspiHeldPages& held) {
    if (!rules.showsPagesAsDocuments) return false;
    bool tabs = false, documents = false;
    for (const auto& [ref, node] : nodes) {
        if (!node.isShowing()) continue;
        tabs = tabs || node.role == atspiRole::pageTab;
        if (node.role != atspiRole::documentWeb) continue;
        documents = true;
        if (held.holds(ref)) continue;
        const bool standIn = node.has(AtspiField::childCount) && node.childCount == 0 && node.has(AtspiField::extents) &&
                             node.extents.size.width <= 0 && node.extents.size.height <= 0;
        const bool partial = rules.busyPagesArePartial && atspiState::has(node.states, atspiState::busy);
        if (standIn || partial) return true;
    }
    return tabs && !documents;
}

AtspiPageNames pageNamesOf(const std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>& nodes, const AtspiHeldPages& held) {
    AtspiPageNames names;
    std::vector<const AtspiNode*> queue;
    std::unordered_set<AtspiRef, AtspiRefHash> queued;
    for (const auto& [ref, node] : nodes)
        if (isShowingDocument(node) && !held.holds(ref) && queued.insert(ref).second) queue.push_back(&node);
    // Each member once, however many parents list it.
    while (!queue.empty()) {
        const AtspiNode& node = *queue.back();
        queue.pop_back();
        for (const auto& child : node.children) {
            auto found = nodes.find(child);
            if (found == nodes.end() || !found->second.isShowing() || held.holds(child) || !queued.insert(child).second) continue;
            queue.push_back(&found->second);
        }
        if (node.role == atspiRole::documentWeb) {
            if (isNameless(node)) names.namelessDocuments.push_back(node.ref);
            else if (node.has(AtspiField::name)) names.documentNamed = true;
            continue;
        }
        if (isNameless(node)) {
            names.nameless.push_back(node.ref);
            if (isControl(node)) names.namelessControls.push_back(node.ref);
        } else if (isControl(node) && node.has(AtspiField::name)) {
            names.anyControlNamed = true;
        }
    }
    return names;
}

}  // namespace swisky
