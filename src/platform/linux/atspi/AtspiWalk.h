#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/Geometry.h"
#include "platform/linux/atspi/AtspiFetcher.h"
#include "platform/linux/atspi/AtspiNode.h"
#include "platform/linux/atspi/AtspiToolkitRules.h"

namespace swisky {

// Reads the subtrees under some known nodes as a stream: each answer at once starts what it makes
// possible (a children list the children's facts; a node's facts its children list and its
// details), so the application always has work queued instead of idling while a level's last
// answers come in. Children of elements that are not showing, lie outside the window's area, or
// lie too deep, are not read; nor are the members' own of a control that keeps its members. Never
// more than kMaxNodes nodes; a node met twice (a loop) is read once.
class AtspiWalk {
public:
    using NodeMap = std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>;
    static constexpr std::size_t kMaxNodes = 6000;
    static constexpr int kMaxDepth = 64;
    // The facts read of every element the walk meets (frames too, to leave out what lies outside).
    static AtspiFields factFields();

    struct Context {
        std::function<const AtspiToolkitRules&(const std::string& bus)> rules;
        AtspiRoleNames* roleNames = nullptr;
        // Fills a long list's children with the members that matter (the ones shown), in steps of its own.
        std::function<void(AtspiNode& list)> readLongList;
        // Called between answers (a browser's document is prompted to lay out as soon as it is named).
        std::function<void()> between;
    };

    AtspiWalk(Context context, NodeMap& nodes, std::optional<CGRect> area, AtspiRequestStream& stream,
              AtspiDeadline deadline);

    // Reads below these nodes, whose own facts are known, until every answer is in or the deadline.
    void run(const std::vector<AtspiRef>& starts);
    // The elements whose details were asked.
    const std::unordered_set<AtspiRef, AtspiRefHash>& detailed() const { return detailed_; }

private:
    enum Step : std::uint32_t { facts, count, members, details, roleName, text };

    void answered(AtspiNode& node, Step step);
    void factsAnswered(AtspiNode& node);
    void expand(AtspiNode& node);
    void addMembers(const AtspiNode& parent);
    void askDetails(AtspiNode& node);
    void askRoleName(AtspiNode& node);

    Context context_;
    NodeMap& nodes_;
    std::optional<CGRect> area_;
    AtspiRequestStream& stream_;
    AtspiDeadline deadline_;
    std::unordered_map<AtspiRef, int, AtspiRefHash> depth_;
    std::unordered_set<AtspiRef, AtspiRefHash> statesOnly_;
    std::unordered_set<AtspiRef, AtspiRefHash> awaitsMembers_;
    std::unordered_set<AtspiRef, AtspiRefHash> counted_;
    std::unordered_set<AtspiRef, AtspiRefHash> detailed_;
    std::unordered_set<std::uint32_t> roleNamesAsked_;
};

// What a showing element's details are: its frame, identifier and role description, and what its
// role reads its value or target from.
AtspiFields atspiDetailFields(const AtspiNode& node, const AtspiToolkitRules& rules);

}  // namespace swisky
