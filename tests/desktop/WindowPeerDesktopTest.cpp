#include <gtest/gtest.h>

#include <algorithm>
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

// A window whose buttons answer slowly (2 ms a call, their frames among them): its gatherings are cut
// by the deadline. Frames were asked in no order, and a cut gathering came back with nothing whenever
// the frame of the box that holds the buttons was among those still to come. What was read by the
// deadline comes back: the buttons whose frames came, from the first one on. The peer goes on answering
// what was asked for seconds after, so each opening has a peer of its own.
TEST(CutGatheringDesktopTest, TheButtonsReadByTheDeadlineComeBackFromTheFirstOn) {
    UserDefaults::install(std::make_shared<MemoryUserDefaults>());
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        BusPeer peer;
        ASSERT_FALSE(peer.start("window_peer.py", {"frames"}).empty()) << "the window peer did not come up";
        auto gathering = gatherOnThePool(peer.pid());
        ASSERT_TRUE(gathering.elements) << "the gathering never came back";
        std::vector<int> numbers;
        for (const auto& element : *gathering.elements) {
            auto title = element.title().value_or("");
            if (element.role() == Role::button && title.starts_with("b")) numbers.push_back(std::stoi(title.substr(1)));
        }
        std::sort(numbers.begin(), numbers.end());
        std::cout << "frames opening " << opening << ": " << numbers.size() << " buttons in " << gathering.seconds * 1000
                  << " ms\n";
        ASSERT_LT(numbers.size(), 2000u) << "the gathering was not cut: this test shows nothing";
        EXPECT_GE(numbers.size(), 10u) << "a cut gathering gives what it read";
        for (std::size_t i = 0; i < numbers.size(); ++i)
            ASSERT_EQ(numbers[i], static_cast<int>(i)) << "a button read before the last one given is missing";
    }
    EXPECT_TRUE(SampleApp::shared().activate());
}

}  // namespace
}  // namespace swisky::desktop
