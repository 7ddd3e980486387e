#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/sim/SimDesktop.h"

namespace swisky {

// A test on a fresh in-memory desktop, installed as the platform before each test.
class SimTest : public ::testing::Test {
protected:
    void SetUp() override { sim = SimDesktop::install(); }

    std::shared_ptr<SimDesktop> sim;
};

}  // namespace swisky
