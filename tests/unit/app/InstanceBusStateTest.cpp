#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/InstanceBusState.h"
#include "foundation/ManualRunLoop.h"

namespace swisky {
namespace {

class InstanceBusStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop = std::make_shared<ManualRunLoop>();
        RunLoop::install(loop);
        state = std::make_shared<InstanceBus::State>();
        state->urlsReceived = [this](std::vector<std::string> urls) { carriedOut.push_back(urls); };
        state->reopenReceived = [this] { carriedOut.push_back({"reopen"}); };
    }
    void TearDown() override { RunLoop::install(nullptr); }

    std::shared_ptr<ManualRunLoop> loop;
    std::shared_ptr<InstanceBus::State> state;
    // What the main thread carried out: the URLs of each request, or "reopen".
    std::vector<std::vector<std::string>> carriedOut;
};

// Requests offered while the main thread is busy (nothing drained) do not queue up: one wake, and
// only the newest request is carried out, whether URLs or a reopen.
TEST_F(InstanceBusStateTest, OfRequestsOfferedWhileBusyOnlyTheNewestIsCarriedOut) {
    struct Case {
        const char* name;
        std::vector<InstanceRequest> offered;
        std::vector<std::string> carried;
    };
    const Case cases[] = {
        {"one request", {{{"swisky://openTheInput"}}}, {"swisky://openTheInput"}},
        {"an opening, then a closing",
         {{{"swisky://openTheInput?with=save"}}, {{"swisky://closeTheInput"}}},
         {"swisky://closeTheInput"}},
        {"URLs, then a reopen", {{{"swisky://openTheInput"}}, {}}, {"reopen"}},
        {"a reopen, then URLs", {{}, {{"swisky://toggleTheInput", "swisky://closeTheInput"}}},
         {"swisky://toggleTheInput", "swisky://closeTheInput"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        carriedOut.clear();
        for (const auto& request : c.offered) InstanceBus::State::offer(state, request);
        EXPECT_TRUE(carriedOut.empty()) << "carried out before the main thread was free";
        EXPECT_EQ(loop->drain(), 1) << "one wake of the main thread per busy spell";
        EXPECT_EQ(carriedOut, std::vector<std::vector<std::string>>{c.carried});
    }
}

// Offered from the bus thread, many at once: one is carried out, and the next request after it is
// carried out too (the wake is queued again).
TEST_F(InstanceBusStateTest, ABurstFromAnotherThreadLeavesOneRequestAndTheNextIsCarriedOut) {
    std::thread bus([this] {
        for (int i = 0; i < 1000; ++i)
            InstanceBus::State::offer(state, InstanceRequest{{"swisky://openTheInput?with=" + std::to_string(i)}});
    });
    bus.join();
    EXPECT_EQ(loop->drain(), 1);
    EXPECT_EQ(carriedOut, std::vector<std::vector<std::string>>{{"swisky://openTheInput?with=999"}});

    InstanceBus::State::offer(state, InstanceRequest{{"swisky://closeTheInput"}});
    EXPECT_EQ(loop->drain(), 1);
    ASSERT_EQ(carriedOut.size(), 2u);
    EXPECT_EQ(carriedOut.back(), std::vector<std::string>{"swisky://closeTheInput"});
}

}  // namespace
}  // namespace swisky
