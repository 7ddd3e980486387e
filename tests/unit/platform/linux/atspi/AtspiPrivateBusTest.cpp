#include <gtest/gtest.h>

#include "platform/linux/atspi/AtspiPrivateBus.h"

namespace swisky {
namespace {

using namespace std::chrono_literals;
using Stage = AtspiPrivateBus::Stage;
using Clock = AtspiPrivateBus::Clock;

TEST(AtspiPrivateBus, IsAskedOnceAndUsedOnlyOnceItAnswered) {
    AtspiPrivateBus bus;
    auto start = Clock::now();
    EXPECT_TRUE(bus.shouldAsk(start));
    bus.asked(start);
    EXPECT_FALSE(bus.shouldAsk(start + 1s)) << "an address on its way is not asked again";
    EXPECT_FALSE(bus.isReady());
    bus.connected(start + 800ms);
    EXPECT_FALSE(bus.isReady()) << "connected, but no call answered over it yet";
    bus.verified(start + 900ms);
    EXPECT_TRUE(bus.isReady());
    EXPECT_FALSE(bus.shouldAsk(start + 1h));
    EXPECT_FALSE(bus.hasExpired(start + 1h));
}

TEST(AtspiPrivateBus, SilenceOrTroubleLeavesItForAWhileThenItIsAskedAgain) {
    struct Case {
        const char* what;
        void (*reach)(AtspiPrivateBus&, Clock::time_point);
    };
    const Case cases[] = {
        {"the address never comes", [](AtspiPrivateBus& bus, Clock::time_point at) { bus.asked(at); }},
        {"the new connection never answers",
         [](AtspiPrivateBus& bus, Clock::time_point at) {
             bus.asked(at);
             bus.connected(at);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AtspiPrivateBus bus;
        auto start = Clock::now();
        c.reach(bus, start);
        EXPECT_FALSE(bus.hasExpired(start + AtspiPrivateBus::kAnswerTimeout));
        EXPECT_TRUE(bus.hasExpired(start + AtspiPrivateBus::kAnswerTimeout + 1ms));
        auto refusedAt = start + AtspiPrivateBus::kAnswerTimeout + 1ms;
        bus.refused(refusedAt);
        EXPECT_FALSE(bus.hasExpired(refusedAt + 1h));
        EXPECT_FALSE(bus.shouldAsk(refusedAt + AtspiPrivateBus::kRetryAfter - 1ms));
        EXPECT_TRUE(bus.shouldAsk(refusedAt + AtspiPrivateBus::kRetryAfter));
    }

    AtspiPrivateBus broken;  // a working bus that goes away
    auto start = Clock::now();
    broken.asked(start);
    broken.connected(start);
    broken.verified(start);
    broken.refused(start + 10min);
    EXPECT_FALSE(broken.isReady());
    EXPECT_EQ(broken.stage(), Stage::refused);
    EXPECT_TRUE(broken.shouldAsk(start + 10min + AtspiPrivateBus::kRetryAfter)) << "reconnects later";
}

}  // namespace
}  // namespace swisky
