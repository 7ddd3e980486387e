#include <gtest/gtest.h>

#include "core/AppCore.h"

namespace swisky {
namespace {

TEST(AppCore, OneSharedObjectWhoseControllersStartAbsent) {
    EXPECT_EQ(&AppCore::shared(), &AppCore::shared());
    const auto& core = AppCore::shared();
    // Nothing in the unit tests starts the core, so the late controllers are still absent.
    EXPECT_FALSE(core.statusBarController);
    EXPECT_FALSE(core.theInput);
    EXPECT_FALSE(core.localMonitorController);
    EXPECT_FALSE(core.eventTapController);
}

}  // namespace
}  // namespace swisky
