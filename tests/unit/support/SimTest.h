#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/OpenSettingsWindow.h"
#include "platform/sim/SimDesktop.h"

namespace swisky {

// A test on a fresh in-memory desktop, installed as the platform before each test.
class SimTest : public ::testing::Test {
protected:
    void SetUp() override { sim = SimDesktop::install(); }

    // The settings' warm-up read runs on the pool: it must end before the next test replaces the
    // desktop it reads.
    static void waitForTheWarmUp() {
        if (auto task = lastQueuedWarmUp()) task->wait();
    }

    std::shared_ptr<SimDesktop> sim;
};

}  // namespace swisky
