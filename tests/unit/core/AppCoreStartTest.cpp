#include <gtest/gtest.h>

#include "core/AppCore.h"
#include "platform/GlobalShortcut.h"
#include "engine/SwiskyEngine.h"
#include "input/LocalMonitorController.h"
#include "input/TheInput.h"
#include "platform/GlobalShortcutRegistry.h"
#include "support/SimAppTest.h"

namespace swisky {
namespace {

class AppCoreStartTest : public SimAppTest {};

TEST_F(AppCoreStartTest, FirstStartFillsTheCoreAndHidesTheApplication) {
    auto& core = AppCore::shared();
    core.start();
    EXPECT_TRUE(core.updaterController);
    EXPECT_TRUE(core.axEngine);
    EXPECT_TRUE(core.displayEngine);
    EXPECT_TRUE(core.swiskyEngine);
    EXPECT_TRUE(core.theInput);
    EXPECT_TRUE(core.localMonitorController);
    EXPECT_TRUE(localMonitor());
    EXPECT_TRUE(GlobalShortcutRegistry::shared().isEnabled());
    EXPECT_EQ(GlobalShortcutRegistry::shared().handlerCount("toggleWith"), 1u);
    EXPECT_EQ(sim->hideSelfCount(), 1);
}

TEST_F(AppCoreStartTest, HoweverOftenItRunsThereIsOneShortcutHandlerAndOneKeyMonitor) {
    auto& core = AppCore::shared();
    core.start();
    LocalEventMonitor first = localMonitor();
    GlobalShortcutRegistry::shared().setEnabled(false);
    core.start();
    core.start();
    EXPECT_EQ(GlobalShortcutRegistry::shared().handlerCount("toggleWith"), 1u);
    EXPECT_TRUE(GlobalShortcutRegistry::shared().isEnabled());
    EXPECT_TRUE(localMonitor());
    EXPECT_NE(localMonitor(), first) << "each start replaces the monitor";
}

TEST_F(AppCoreStartTest, SecondStartReusesEveryObjectAndHidesAgain) {
    auto& core = AppCore::shared();
    core.start();
    auto updater = core.updaterController;
    auto engine = core.swiskyEngine;
    auto statusBar = core.statusBarController;
    auto input = core.theInput;
    core.start();
    EXPECT_EQ(core.updaterController, updater);
    EXPECT_EQ(core.swiskyEngine, engine);
    EXPECT_EQ(core.statusBarController, statusBar);
    EXPECT_EQ(core.theInput, input);
    EXPECT_EQ(sim->hideSelfCount(), 2);
}

TEST_F(AppCoreStartTest, ObsoleteKeysGoWhateverTheirType) {
    const Value values[] = {Value(true), Value(std::int64_t{3}), Value(2.5), Value(std::string("wide"))};
    for (const auto& value : values) {
        defaults->set("searchCase", value);
        defaults->set("inputWidth", value);
        defaults->set("searchIncludesDock", Value(true));
        AppCore::shared().start();
        EXPECT_FALSE(defaults->contains("searchCase"));
        EXPECT_FALSE(defaults->contains("inputWidth"));
        EXPECT_TRUE(defaults->contains("searchIncludesDock"));
    }
}

TEST_F(AppCoreStartTest, WithoutObsoleteKeysStartWritesNothingToTheDefaults) {
    int writes = 0;
    // The shortcut registry keeps the shortcut's default under its own key; that one is the registry's.
    const std::string registryKey = globalShortcutDefaultsKey("toggleWith");
    auto token = defaults->observe([&](const std::string& key) { writes += key != registryKey; });
    AppCore::shared().start();
    AppCore::shared().start();
    defaults->removeObserver(token);
    EXPECT_EQ(writes, 0);
}

}  // namespace
}  // namespace swisky
