#include <gtest/gtest.h>

#include "platform/ManualRunLoop.h"
#include "platform/linux/X11InputBatch.h"

namespace swisky {
namespace {

using In = X11FakeInput;
using Write = std::vector<In>;

const Write kPress{In::motion({5, 5}), In::button(1, true)};
const Write kRelease{In::motion({5, 5}), In::button(1, false)};

class X11InputBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop = std::make_shared<ManualRunLoop>();
        RunLoop::install(loop);
        batch = std::make_unique<X11InputBatch>([this](const Write& write) { writes.push_back(write); });
    }
    void TearDown() override {
        batch.reset();
        RunLoop::install(nullptr);
    }
    static Write joined(const Write& a, const Write& b) {
        Write all = a;
        all.insert(all.end(), b.begin(), b.end());
        return all;
    }

    std::shared_ptr<ManualRunLoop> loop;
    std::unique_ptr<X11InputBatch> batch;
    std::vector<Write> writes;
};

// Each press shares its write with its release, so no other client's request (the window manager
// replaying a frozen press) can fall between them.
TEST_F(X11InputBatchTest, EachClickOfADoubleClickGoesOutInOneWrite) {
    for (int click = 0; click < 2; ++click) {
        batch->add(kPress);
        batch->add(kRelease);
    }
    EXPECT_EQ(writes, (std::vector<Write>{joined(kPress, kRelease), joined(kPress, kRelease)}));
    loop->drain();
    EXPECT_EQ(writes.size(), 2u) << "nothing left to send at the next turn";
}

TEST_F(X11InputBatchTest, InputWithoutAPressGoesOutAtOnce) {
    Write move{In::motion({1, 2})};
    Write key{In::key(36, true), In::key(36, false)};
    batch->add(move);
    batch->add(key);
    batch->add({});
    EXPECT_EQ(writes, (std::vector<Write>{move, key}));
}

// A press nobody follows (the start of a drag) is not kept from the server longer than a turn.
TEST_F(X11InputBatchTest, ALonePressGoesOutAtTheRunLoopsNextTurn) {
    batch->add(kPress);
    EXPECT_TRUE(writes.empty());
    loop->drain();
    EXPECT_EQ(writes, (std::vector<Write>{kPress}));
    batch->add(kRelease);
    EXPECT_EQ(writes, (std::vector<Write>{kPress, kRelease}));
}

TEST_F(X11InputBatchTest, APressHeldBackAtTheEndIsSentAndTheQueuedTurnOutlivesTheBatch) {
    batch->add(kPress);
    batch.reset();
    EXPECT_EQ(writes, (std::vector<Write>{kPress}));
    loop->drain();
    EXPECT_EQ(writes.size(), 1u);
}

}  // namespace
}  // namespace swisky
