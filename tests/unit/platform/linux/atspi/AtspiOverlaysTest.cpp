#include <gtest/gtest.h>

#include <algorithm>

#include "platform/linux/atspi/AtspiOverlays.h"
#include "platform/linux/atspi/AtspiRoles.h"

namespace swisky {
namespace {

using F = AtspiField;
using Nodes = std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>;

AtspiRef refOf(const std::string& path) { return {":1.4", path}; }

void add(Nodes& nodes, const std::string& path, CGRect extents, std::vector<std::string> children = {}) {
    AtspiNode node;
    node.ref = refOf(path);
    node.extents = extents;
    node.states = atspiState::bit(atspiState::showing);
    for (const auto& child : children) {
        node.children.push_back(refOf(child));
        node.childStates.push_back(atspiState::bit(atspiState::showing));
    }
    node.childCount = static_cast<int>(children.size());
    for (auto field : {F::extents, F::states, F::children, F::childStates, F::childCount}) node.set(field);
    nodes[node.ref] = node;
}

bool showing(const Nodes& nodes, const std::string& path) { return nodes.at(refOf(path)).isShowing(); }

// GTK 4.8's widget factory, as it answered: a video whose controls lie in a revealer over the picture,
// undrawn until the pointer moves over the video; every widget VISIBLE, so SHOWING, alike.
Nodes recordedVideo() {
    Nodes nodes;
    add(nodes, "/overlay", CGRectMake(1011, 57, 289, 64), {"/picture", "/icon", "/revealer"});
    add(nodes, "/picture", CGRectMake(1011, 57, 289, 64));
    add(nodes, "/icon", CGRectMake(1123, 57, 64, 64));
    add(nodes, "/revealer", CGRectMake(1011, 87, 289, 34), {"/controls"});
    add(nodes, "/controls", CGRectMake(1011, 87, 289, 34), {"/play", "/time"});
    add(nodes, "/play", CGRectMake(1017, 92, 24, 24));
    add(nodes, "/time", CGRectMake(1053, 87, 28, 34));
    // A box whose members sit side by side: no layer.
    add(nodes, "/box", CGRectMake(0, 0, 200, 30), {"/left", "/right"});
    add(nodes, "/left", CGRectMake(0, 0, 100, 30));
    add(nodes, "/right", CGRectMake(100, 0, 100, 30));
    for (auto& [ref, node] : nodes)
        for (const auto& child : node.children) {
            nodes.at(child).parent = ref;
            nodes.at(child).set(F::parent);
        }
    return nodes;
}

TEST(AtspiOverlaysTest, TheLeavesOfLayersOverASiblingAreAskedAndThoseNotFoundStopShowing) {
    auto nodes = recordedVideo();
    auto leaves = overlaidLeaves(nodes);
    std::vector<std::string> paths;
    for (const auto& ref : leaves) paths.push_back(ref.path);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"/icon", "/play", "/time"}));

    // The icon is drawn and found; the controls are not.
    for (const char* path : {"/icon", "/play", "/time"}) {
        auto& node = nodes.at(refOf(path));
        node.pickedAtCentre = std::string(path) == "/icon";
        node.set(F::pickedAtCentre);
    }
    hideUnpicked(nodes, leaves);
    EXPECT_TRUE(showing(nodes, "/icon"));
    EXPECT_FALSE(showing(nodes, "/play"));
    EXPECT_FALSE(showing(nodes, "/time"));
    const auto& controls = nodes.at(refOf("/controls"));
    EXPECT_FALSE(atspiState::has(controls.childStates[0], atspiState::showing)) << "the parent's list follows";
    EXPECT_TRUE(showing(nodes, "/left"));
}

TEST(AtspiOverlaysTest, ANodeWhoseHitTestFailedKeepsShowing) {
    auto nodes = recordedVideo();
    auto leaves = overlaidLeaves(nodes);
    nodes.at(refOf("/play")).fail(F::pickedAtCentre, kAXErrorCannotComplete);
    hideUnpicked(nodes, leaves);
    EXPECT_TRUE(showing(nodes, "/play"));
}

}  // namespace
}  // namespace swisky
