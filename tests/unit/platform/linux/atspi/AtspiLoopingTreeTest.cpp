#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "platform/linux/atspi/AtspiFrames.h"
#include "platform/linux/atspi/AtspiRoles.h"
#include "platform/linux/atspi/AtspiShownTexts.h"

namespace swisky {
namespace {

using F = AtspiField;
using NodeMap = std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>;

constexpr int kListed = 2000;

AtspiRef refOf(const std::string& path) { return {":1.7", path}; }

AtspiNode nodeOf(const std::string& path, std::uint32_t role, CGRect frame, std::string name = {}) {
    AtspiNode node;
    node.ref = refOf(path);
    node.role = role;
    node.name = std::move(name);
    node.extents = frame;
    node.states = atspiState::bit(atspiState::showing) | atspiState::bit(atspiState::visible);
    node.parent = refOf("/window");
    for (auto field : {F::role, F::name, F::states, F::extents, F::parent, F::children, F::childCount}) node.set(field);
    return node;
}

// A toolkit cache as a misbehaving application answered it: the same 2,000 children listed under its
// window and under a box of the window, the window and the box among them. The box lies 25 pixels
// above the window's origin with the window's size (the mark of controls embedded from another
// toolkit, which moves its subtree), and a nameless button holds the box, as a button holds the box
// that lays out its labels.
NodeMap recordedLoopingWindow() {
    NodeMap nodes;
    std::vector<AtspiRef> listed{refOf("/window"), refOf("/box"), refOf("/nameless")};
    for (int i = static_cast<int>(listed.size()); i < kListed; ++i) {
        const auto path = "/b/" + std::to_string(i);
        nodes.emplace(refOf(path), nodeOf(path, atspiRole::pushButton, CGRectMake(10 + i % 70 * 11, 40 + i / 70 * 11, 10, 10),
                                          "b" + std::to_string(i)));
        listed.push_back(refOf(path));
    }
    auto window = nodeOf("/window", atspiRole::frame, CGRectMake(0, 0, 800, 600), "Loop");
    auto box = nodeOf("/box", atspiRole::panel, CGRectMake(0, -25, 800, 600));
    auto nameless = nodeOf("/nameless", atspiRole::pushButton, CGRectMake(10, 10, 80, 20));
    window.children = box.children = listed;
    nameless.children = {refOf("/box")};
    for (auto* node : {&window, &box, &nameless}) {
        node->childCount = static_cast<int>(node->children.size());
        node->childStates.assign(node->children.size(), node->states);
        node->set(F::childStates);
        nodes.emplace(node->ref, *node);
    }
    return nodes;
}

CGPoint originOf(const NodeMap& nodes, const std::string& path) { return nodes.at(refOf(path)).extents.origin; }

// Each pass over a snapshot walks it from the window down. Through the loop, a pass that forgot what
// it had visited went round it for good (the frame pass moved the buttons once per round, 100 % CPU
// for ever); now each one ends, having taken every element once.
TEST(AtspiLoopingTreeTest, EveryPassOverTheSnapshotEndsAndTakesEachElementOnce) {
    auto nodes = recordedLoopingWindow();
    const auto before = nodes;

    reconcileFrames(refOf("/window"), nodes);
    for (int i = 3; i < kListed; i += 97) {
        SCOPED_TRACE(i);
        const auto path = "/b/" + std::to_string(i);
        const auto moved = originOf(nodes, path).y - originOf(before, path).y;
        EXPECT_TRUE(moved == 0 || moved == 25) << "moved by " << moved << ": more than once";
        EXPECT_EQ(originOf(nodes, path).x, originOf(before, path).x);
    }
    EXPECT_EQ(originOf(nodes, "/window"), originOf(before, "/window"));

    frameFromMembers(refOf("/window"), nodes);
    settleShownTexts(nodes);
    EXPECT_EQ(nodes.at(refOf("/b/3")).name, "b3");
    EXPECT_EQ(nodes.size(), before.size()) << "no element made or lost";
}

}  // namespace
}  // namespace swisky
