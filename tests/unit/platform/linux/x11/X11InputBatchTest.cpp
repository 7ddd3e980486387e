#include <gtest/gtest.h>

#include "foundation/ManualRunLoop.h"
#include "platform/linux/x11/X11InputBatch.h"

namespace swisky {
namespace {

using In = X11FakeInput;
using Write = std::vector<In>;

const Write kPress{In::motion({5, 5}), In::button(1, true)};
const Write kRelease{In::motion({5, 5}), In::button(1, false)};
const Write kMove{In::motion({1, 2})};
const Write kKey{In::key(36, true), In::key(36, false)};
constexpr double kSpacing = X11InputBatch::kPressSpacing;

Write joined(std::initializer_list<Write> parts) {
    Write all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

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
    void click() {
        batch->add(kPress);
        batch->add(kRelease);
    }

    std::shared_ptr<ManualRunLoop> loop;
    std::unique_ptr<X11InputBatch> batch;
    std::vector<Write> writes;
};

// Each press shares its write with its release, so no other client's request (the window manager
// replaying a frozen press) falls between them; the second press waits for the spacing on the run
// loop, and the pointer move posted after the double click stays after it.
TEST_F(X11InputBatchTest, DoubleClickGoesOutAsTwoSpacedWritesOfOneClickEach) {
    click();
    click();
    batch->add(kMove);
    ASSERT_EQ(writes, (std::vector<Write>{joined({kPress, kRelease})}));
    loop->advance(kSpacing * 0.9);
    EXPECT_EQ(writes.size(), 1u);
    loop->advance(kSpacing * 0.1);
    EXPECT_EQ(writes, (std::vector<Write>{joined({kPress, kRelease}), joined({kPress, kRelease, kMove})}));
}

TEST_F(X11InputBatchTest, EveryPressOfATripleClickKeepsTheSpacing) {
    for (int i = 0; i < 3; ++i) click();
    EXPECT_EQ(writes.size(), 1u);
    loop->advance(kSpacing);
    EXPECT_EQ(writes.size(), 2u);
    loop->advance(kSpacing * 0.5);
    EXPECT_EQ(writes.size(), 2u);
    loop->advance(kSpacing * 0.5);
    EXPECT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes.back(), joined({kPress, kRelease}));
}

TEST_F(X11InputBatchTest, InputWithoutAPressAndClicksFarApartGoOutAtOnce) {
    batch->add(kMove);
    batch->add(kKey);
    batch->add({});
    click();
    loop->advance(kSpacing);
    click();
    batch->add(kKey);
    EXPECT_EQ(writes, (std::vector<Write>{kMove, kKey, joined({kPress, kRelease}), joined({kPress, kRelease}), kKey}));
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

TEST_F(X11InputBatchTest, WhatStillWaitsIsSentWhenTheBatchGoesAndTheQueuedWorkOutlivesIt) {
    click();
    batch->add(kPress);
    batch.reset();
    EXPECT_EQ(writes, (std::vector<Write>{joined({kPress, kRelease}), kPress}));
    loop->advance(kSpacing);
    EXPECT_EQ(writes.size(), 2u);
}

}  // namespace
}  // namespace swisky
