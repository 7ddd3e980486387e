#include <gtest/gtest.h>

#include "core/ToggleWith.h"
#include "platform/GlobalShortcutRegistry.h"
#include "platform/Platform.h"
#include "foundation/UserDefaults.h"
#include "support/SimTest.h"

namespace swisky {
namespace {

class PlatformInstallTest : public SimTest {};

// A test fixture that swaps one backend installs the others again: the shortcut backend must still
// deliver its key presses to the new registry.
TEST_F(PlatformInstallTest, InstallingTheSameBackendsAgainKeepsGlobalShortcutsWorking) {
    UserDefaults::install(std::make_shared<MemoryUserDefaults>());
    Platform::install(Platform::current().backends());
    int presses = 0;
    GlobalShortcutRegistry::shared().onKeyDown(toggleWith(), [&] { ++presses; });
    sim->globalShortcuts().press(*toggleWith().defaultShortcut);
    EXPECT_EQ(presses, 1);
    GlobalShortcutRegistry::shared().removeAllHandlers();
}

}  // namespace
}  // namespace swisky
