#include <gtest/gtest.h>

#include <chrono>

#include "BusPeer.h"
#include "DesktopTestSupport.h"
#include "engine/SearchEngine.h"
#include "foundation/Tasks.h"
#include "foundation/UserDefaults.h"
#include "platform/AccessibilityBackend.h"

namespace swisky::desktop {
namespace {

using Role = AccessibilityElementRole;


struct Gathering {
    std::optional<AccessibilityElementSet> elements;
    double seconds = 0;
};

// One opening's gathering, run as an opening runs it: a task on the shared pool.
Gathering gatherOnThePool(pid_t pid) {
    auto elements = std::make_shared<AccessibilityElementSet>();
    auto started = std::chrono::steady_clock::now();
    auto task = runTask(TaskPriority::high, [pid, elements](const TaskHandle&) { *elements = SearchEngine{}.gatherAllElements(pid); });
    Gathering gathering;
    if (waitUntil([&] { return task->isFinished(); }, 30s)) gathering.elements = *elements;
    gathering.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return gathering;
}

// A misbehaving application in front (tests/desktop/window_peer.py, the tree named by the parameter):
// a real window whose tree the application answers itself.
class WindowPeerDesktopTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
        bus = peer.start("window_peer.py", {GetParam()});
        ASSERT_FALSE(bus.empty()) << "the window peer did not come up";
    }
    void TearDown() override { EXPECT_TRUE(SampleApp::shared().activate()); }

    BusPeer peer;
    std::string bus;
};

// A tree that loops back on itself spun its gathering for good, and every later opening of that
// window waited on it until no thread was left to read any application; a wide or slow tree took
// 6-22 s, its elements missing from the snapshot read live one after another. Each gathering now
// ends by its deadline, and the next opening over another application finds its controls.
TEST_P(WindowPeerDesktopTest, GatheringsEndByTheirDeadlineAndTheNextApplicationIsRead) {
    const double deadline = std::chrono::duration<double>(kGatheringDeadline).count();
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        auto gathering = gatherOnThePool(peer.pid());
        std::cout << GetParam() << " opening " << opening << ": "
                  << (gathering.elements ? std::to_string(gathering.elements->size()) : std::string("no")) << " elements in "
                  << gathering.seconds * 1000 << " ms\n";
        ASSERT_TRUE(gathering.elements) << "the gathering never came back";
        EXPECT_LT(gathering.seconds, deadline + 0.5);
    }

    auto sample = gatherOnThePool(SampleApp::shared().pid());
    ASSERT_TRUE(sample.elements) << "no thread was left to read the sample";
    EXPECT_NE(findTitled(*sample.elements, Role::button, "Save"), nullptr) << describe(*sample.elements);
}

INSTANTIATE_TEST_SUITE_P(Trees, WindowPeerDesktopTest,
                         ::testing::Values("loop", "wide", "slow"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace swisky::desktop
