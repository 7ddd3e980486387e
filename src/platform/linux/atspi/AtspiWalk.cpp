#include "platform/linux/atspi/AtspiWalk.h"

#include "platform/linux/atspi/AtspiFrames.h"
#include "platform/linux/atspi/AtspiNodeAttributes.h"
#include "platform/linux/atspi/AtspiRoles.h"
#include "platform/linux/atspi/AtspiShownTexts.h"

namespace swisky {

namespace {

using F = AtspiField;

// An element whose frame lies wholly outside the window's: its subtree is off screen too (scrolled
// away in a long page), so it is not read.
bool isOutside(const AtspiNode& node, const std::optional<CGRect>& area) {
    if (!area || !hasUsableExtents(node)) return false;
    return !CGRectIntersectsRect(node.extents, *area);
}

// A control whose members are never targets of their own: a combo box, a button with at most one
// member (its label). Their members are read for their states only, which is what a list of
// visible members needs; but a nameless button's, whose text may lie in labels a box or two down
// (GTK 4's font button), are read whole.
bool keepsItsMembers(const AtspiNode& node, const AtspiToolkitRules& rules) {
    const bool nameless = node.has(F::name) && node.name.empty();
    return (node.role == atspiRole::comboBox && !rules.comboBoxMembersInABox) ||
           (node.role == atspiRole::pushButton && node.childCount < 2 && !nameless);
}

// A sheet that makes its cells when asked (LibreOffice Calc lists 2^31 of them, as descendants it
// manages): a query of its members, even of the showing ones, makes the application visit them all,
// and it stops answering. It is read without members.
bool managesMembers(const AtspiNode& node) { return atspiState::has(node.states, atspiState::managesDescendants); }
bool makesMembersOnDemand(const AtspiNode& node) {
    return managesMembers(node) && (node.childCount < 0 || node.childCount > static_cast<int>(kMaxChildren));
}

// A link is a target as a whole and nothing looks inside it (Chromium lists its text as a member):
// its members are not read at all, two calls per link fewer.
bool isClosed(const AtspiNode& node) { return node.role == atspiRole::link; }

// Where VISIBLE stands for SHOWING (GTK 4), the widgets of pages not shown (a stack's other pages)
// are VISIBLE too, with an empty frame: nothing under them is on the screen.
bool isHiddenVisible(const AtspiNode& node, const AtspiToolkitRules& rules) {
    return rules.showingOnlyOnWindows && node.has(F::extents) && node.extents.size.width == 0 &&
           node.extents.size.height == 0;
}

}  // namespace

AtspiFields AtspiWalk::factFields() {
    return fieldBits({F::role, F::name, F::description, F::states, F::childCount, F::extents, F::identifier});
}

AtspiWalk::AtspiWalk(Context context, NodeMap& nodes, std::optional<CGRect> area, AtspiRequestStream& stream,
                     AtspiDeadline deadline)
    : context_(std::move(context)), nodes_(nodes), area_(area), stream_(stream), deadline_(deadline) {}

void AtspiWalk::run(const std::vector<AtspiRef>& starts) {
    for (const auto& ref : starts) {
        depth_[ref] = 0;
        expand(nodes_.at(ref));
    }
    while (!stream_.idle()) {
        if (context_.between) context_.between();
        for (const auto& done : stream_.next(deadline_)) answered(*done.node, static_cast<Step>(done.tag));
    }
}

void AtspiWalk::answered(AtspiNode& node, Step step) {
    switch (step) {
        case facts:
            return factsAnswered(node);
        case count:
            return expand(node);
        case members:
            addMembers(node);
            if (awaitsMembers_.erase(node.ref)) askDetails(node);
            return;
        case details:
            // The texts of nameless static texts and headings, from those that turned out to offer
            // the text interface.
            if ((missingFields(node, "AXValue") | missingBlockTextFields(node)) & fieldBit(F::text))
                stream_.start({&node, fieldBit(F::text), text}, deadline_);
            return;
        default:
            return;
    }
}

void AtspiWalk::factsAnswered(AtspiNode& node) {
    if (statesOnly_.count(node.ref)) return;
    const auto& rules = context_.rules(node.ref.bus);
    if (node.has(F::childCount) && node.childCount == 0) node.set(F::children);  // a leaf: nothing to ask
    if (isHiddenVisible(node, rules)) node.states &= ~atspiState::bit(atspiState::showing);
    askRoleName(node);
    const bool expands = node.isShowing() && node.childCount > 0 && !isOutside(node, area_) && !isClosed(node) &&
                         depth_.at(node.ref) < kMaxDepth;
    if (expands) expand(node);
    if (!node.isShowing()) return;
    // A combo box's chosen item is read from its members' list, once that is in.
    if (expands && !node.settled(F::children) && (atspiDetailFields(node, rules) & fieldBit(F::chosenItem)))
        awaitsMembers_.insert(node.ref);
    else
        askDetails(node);
}

void AtspiWalk::expand(AtspiNode& node) {
    // The toolkit's cache counts no members a node manages (-1): they are counted first.
    if (managesMembers(node) && node.childCount < 0 && counted_.insert(node.ref).second) {
        node.forget(F::childCount);
        stream_.start({&node, fieldBit(F::childCount), count}, deadline_);
        return;
    }
    if (makesMembersOnDemand(node)) {
        node.children.clear();
        node.childStates.clear();
        node.set(F::children);
        node.set(F::childStates);
    } else if (node.has(F::childCount) && node.childCount > kLongList) {
        context_.readLongList(node);
        addMembers(node);
    } else {
        stream_.start({&node, fieldBit(F::children), members}, deadline_);
    }
}

void AtspiWalk::addMembers(const AtspiNode& parent) {
    const bool closed = keepsItsMembers(parent, context_.rules(parent.ref.bus));
    const int depth = depth_.at(parent.ref) + 1;
    for (const auto& child : parent.children) {
        if (nodes_.size() >= kMaxNodes) break;
        auto [it, added] = nodes_.try_emplace(child);
        if (!added) continue;  // seen already: never walk a loop twice
        auto& node = it->second;
        node.ref = child;
        node.parent = parent.ref;
        node.set(F::parent);
        depth_[child] = depth;
        if (closed) statesOnly_.insert(child);
        stream_.start({&node, closed ? fieldBit(F::states) : factFields(), facts}, deadline_);
    }
}

void AtspiWalk::askDetails(AtspiNode& node) {
    detailed_.insert(node.ref);
    stream_.start({&node, atspiDetailFields(node, context_.rules(node.ref.bus)), details}, deadline_);
}

// One element per role asks the role's shared description, for all of them.
void AtspiWalk::askRoleName(AtspiNode& node) {
    if (!node.has(F::role) || !context_.rules(node.ref.bus).sharesRoleDescription(node.role)) return;
    if (context_.roleNames->find(node.ref.bus, node.role, node.localizedRole)) return node.set(F::localizedRole);
    if (roleNamesAsked_.insert(node.role).second) stream_.start({&node, fieldBit(F::localizedRole), roleName}, deadline_);
}

AtspiFields atspiDetailFields(const AtspiNode& node, const AtspiToolkitRules& rules) {
    AtspiFields fields = fieldBits({F::extents, F::identifier});
    if (!rules.sharesRoleDescription(node.role)) fields |= fieldBit(F::localizedRole);
    switch (valueSourceOf(node.role, node.states, node.childCount)) {
        case AtspiValueSource::text:
            fields |= fieldBit(F::text);
            if (!rules.descriptionIsPlaceholder) fields |= fieldBit(F::placeholder);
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
    return fields | missingBlockTextFields(node);
}

}  // namespace swisky
