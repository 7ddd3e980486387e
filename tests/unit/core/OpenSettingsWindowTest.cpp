#include <gtest/gtest.h>

#include <QString>

#include "core/OpenSettingsWindow.h"
#include "platform/ApplicationActions.h"
#include "support/SimCoreTest.h"

namespace swisky {
namespace {

TEST(SettingsWord, FollowsTheSystemVersion) {
    EXPECT_EQ(settingsWordForSystemMajorVersion(12), "Preferences");
    EXPECT_EQ(settingsWordForSystemMajorVersion(13), "Settings");
    EXPECT_EQ(settingsWordForSystemMajorVersion(14), "Settings");
}

TEST(ApplicationActions, TheLatestResponderOfTheActionAnswersUntilRemoved) {
    std::vector<std::string> answers;
    auto first = NSApplication::addActionResponder("showSettingsWindow:", [&] { answers.push_back("first"); });
    auto other = NSApplication::addActionResponder("otherAction:", [&] { answers.push_back("other"); });
    auto second = NSApplication::addActionResponder("showSettingsWindow:", [&] { answers.push_back("second"); });

    EXPECT_TRUE(NSApplication::sendAction("showSettingsWindow:"));
    NSApplication::removeActionResponder(second);
    EXPECT_TRUE(NSApplication::sendAction("showSettingsWindow:"));
    NSApplication::removeActionResponder(first);
    EXPECT_FALSE(NSApplication::sendAction("showSettingsWindow:"));
    NSApplication::removeActionResponder(other);

    EXPECT_EQ(answers, (std::vector<std::string>{"second", "first"}));
}

TEST(ApplicationActions, AResponderMayRemoveItselfWhileAnswering) {
    int calls = 0;
    ObserverToken token = 0;
    token = NSApplication::addActionResponder("once:", [&] {
        ++calls;
        NSApplication::removeActionResponder(token);
    });
    EXPECT_TRUE(NSApplication::sendAction("once:"));
    EXPECT_FALSE(NSApplication::sendAction("once:"));
    EXPECT_EQ(calls, 1);
}

class OpenSettingsWindowTest : public SimCoreTest {
protected:
    void SetUp() override {
        SimCoreTest::SetUp();
        sim->loadFixture(QString(SWISKY_FIXTURES_DIR) + "/GatheringDesktop.json");
        sim->setFocusedApplication(101);
        responder = NSApplication::addActionResponder(showSettingsWindowAction(), [this] {
            ++shown;
            activationsWhenShown = sim->activateSelfCount();
        });
    }
    void TearDown() override {
        NSApplication::removeActionResponder(responder);
        SimCoreTest::TearDown();
    }

    ObserverToken responder = 0;
    int shown = 0;
    int activationsWhenShown = -1;
};

TEST_F(OpenSettingsWindowTest, ShowsTheWindowThenActivatesThenWarmsUpAfterThePass) {
    EXPECT_EQ(showSettingsWindowAction(), "showSettingsWindow:");
    openSettingsWindow();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(activationsWhenShown, 0);
    EXPECT_EQ(sim->activateSelfCount(), 1);

    auto readsBefore = sim->attributeReadCount();
    EXPECT_EQ(loop->drain(), 1);  // the warm-up, queued for after this pass
    auto task = lastQueuedWarmUp();
    ASSERT_TRUE(task);
    task->wait();
    // The focused-application read and then the front window's.
    EXPECT_GT(sim->attributeReadCount(), readsBefore + 5);
}

TEST_F(OpenSettingsWindowTest, BeforeTheCoreHasStartedNothingIsWarmedUp) {
    AppCore::shared().axEngine.reset();
    EXPECT_EQ(warmUpFrontmostApplication(), nullptr);
    openSettingsWindow();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(loop->drain(), 1);
    EXPECT_EQ(lastQueuedWarmUp(), nullptr);
}

TEST_F(OpenSettingsWindowTest, WithNoFocusedApplicationTheWarmUpReadsNoWindow) {
    sim->setFocusedApplication(std::nullopt);
    auto task = warmUpFrontmostApplication();
    ASSERT_TRUE(task);
    task->wait();
    // Only the focused-application read.
    EXPECT_LE(sim->attributeReadCount(), 1u);
}

}  // namespace
}  // namespace swisky
