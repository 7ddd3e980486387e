#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/Accessibility.h"
#include "support/SimTest.h"

namespace swisky {
namespace {

// Counts the nodes under an element through the public calls, checking each one's texts.
int walk(const AXUIElementRef& element, int& badNodes) {
    Value values;
    if (AXUIElementCopyMultipleAttributeValues(element, {"AXRole", "AXTitle", "AXPosition"}, 0, values) != kAXErrorSuccess)
        return ++badNodes, 0;
    const auto& slots = *values.asList();
    if (!slots[0].isText() || !slots[1].isText() || !slots[2].isPoint()) ++badNodes;
    Value children;
    if (AXUIElementCopyAttributeValue(element, "AXChildren", children) != kAXErrorSuccess) return 1;
    int count = 1;
    for (const auto& child : *children.asList()) count += walk(child.asElement(), badNodes);
    return count;
}

using SimConcurrencyTest = SimTest;

TEST_F(SimConcurrencyTest, SeveralThreadsReadOneTreeWhileAnotherWrites) {
    auto app = sim->addProcess(7, "com.example.busy", "Busy");
    auto window = app.addWindow({{"AXTitle", "Main"}, {"AXPosition", CGPoint{0, 0}}});
    int expected = 1;
    for (int group = 0; group < 20; ++group) {
        auto node = window.addChild({{"AXRole", "AXGroup"}, {"AXTitle", "g"}, {"AXPosition", CGPoint{0, 10.0 * group}}});
        ++expected;
        for (int leaf = 0; leaf < 10; ++leaf, ++expected)
            node.addChild({{"AXRole", "AXButton"}, {"AXTitle", "b"}, {"AXPosition", CGPoint{5.0 * leaf, 0}}});
    }

    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; !done; ++i) AXUIElementSetAttributeValue(app.element(), "AXEnhancedUserInterface", i % 2 == 0);
    });
    std::vector<std::thread> readers;
    std::vector<int> counts(8), bad(8);
    for (int r = 0; r < 8; ++r)
        readers.emplace_back([&, r] {
            for (int round = 0; round < 20; ++round) {
                int badNodes = 0;
                int count = walk(window.element(), badNodes);
                if (count != expected) counts[r] = count;
                bad[r] += badNodes;
            }
        });
    for (auto& reader : readers) reader.join();
    done = true;
    writer.join();

    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(counts[r], 0) << "reader " << r << " saw a tree of the wrong size";
        EXPECT_EQ(bad[r], 0) << "reader " << r;
    }
}

}  // namespace
}  // namespace swisky
