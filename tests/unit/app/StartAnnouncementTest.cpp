#include <gtest/gtest.h>

#include "app/StartAnnouncement.h"
#include "core/AppCore.h"
#include "core/StatusBarController.h"
#include "core/ToggleWith.h"
#include "foundation/Setting.h"
#include "app/SettingsScene.h"
#include "settings/SettingsView.h"
#include "support/SimCoreTest.h"

namespace swisky {
namespace {

class StartAnnouncementTest : public SimCoreTest {
protected:
    void TearDown() override {
        AppCore::shared().statusBarController.reset();
        SimCoreTest::TearDown();
    }
};

TEST_F(StartAnnouncementTest, SaysWhereTheSettingsAreAndHowTheInputOpens) {
    struct Case {
        bool trayHost;
        std::optional<GlobalShortcut> shortcut;
        std::vector<std::string> says;
    };
    const Case cases[] = {
        {true, toggleWith().defaultShortcut, {"tray icon's menu opens the settings", "Press Ctrl+Shift+Space"}},
        {false, toggleWith().defaultShortcut, {"no tray", "Start `swisky` again", "Press Ctrl+Shift+Space"}},
        {false, std::nullopt, {"No shortcut is set: `swisky swisky://openTheInput` opens The Input."}},
    };
    for (const auto& c : cases) {
        const std::string text = startAnnouncement(c.trayHost, c.shortcut);
        SCOPED_TRACE(text);
        for (const auto& words : c.says) EXPECT_NE(text.find(words), std::string::npos) << words;
    }
}

// The offscreen test desktop has no tray: the first start shows the settings, later ones do not.
TEST_F(StartAnnouncementTest, TheFirstStartWithoutATrayHostOpensTheSettingsOnce) {
    SettingsScene scene;
    announceStart();
    EXPECT_EQ(scene.window(), nullptr);  // the core has not started: nothing to open yet
    AppCore::shared().statusBarController = std::make_shared<StatusBarController>();
    announceStart();
    ASSERT_NE(scene.window(), nullptr);
    EXPECT_TRUE(scene.window()->isVisible());
    EXPECT_TRUE(Setting<bool>(kSettingsOpenedWithoutTrayHostKey, false).get());
    scene.window()->close();
    announceStart();
    EXPECT_FALSE(scene.window()->isVisible());
}

}  // namespace
}  // namespace swisky
