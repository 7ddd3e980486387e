#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>

#include "core/AppCore.h"
#include "core/AppDelegate.h"
#include "core/OpenSettingsWindow.h"
#include "platform/ApplicationActions.h"
#include "input/EventTapController.h"
#include "platform/GlobalShortcutRegistry.h"
#include "core/SplashScreenPanel.h"
#include "core/SplashScreenView.h"
#include "input/LocalMonitorController.h"
#include "input/Preloading.h"
#include "input/TheInput.h"
#include "support/SimAppTest.h"

namespace swisky {
namespace {

constexpr const char* kAccessibilityNotification = "com.apple.accessibility.api";

class AppDelegateTest : public SimAppTest {
protected:
    void SetUp() override {
        SimAppTest::SetUp();
        settingsResponder = NSApplication::addActionResponder(showSettingsWindowAction(), [this] { ++settingsOpened; });
    }
    void TearDown() override {
        NSApplication::removeActionResponder(settingsResponder);
        delegate.reset();
        SimAppTest::TearDown();
    }

    void launch(bool trusted) {
        sim->setTrusted(trusted);
        delegate = std::make_unique<AppDelegate>();
        delegate->applicationDidFinishLaunching();
    }

    // The desktop's switch changes and tells everyone.
    void switchAccessibility(bool on) {
        sim->setTrusted(on);
        sim->postDistributedNotification(kAccessibilityNotification);
    }

    bool splashShown() { return delegate->splashScreenWindow().isVisible(); }
    bool coreStarted() const { return AppCore::shared().swiskyEngine != nullptr; }

    std::unique_ptr<AppDelegate> delegate;
    int settingsOpened = 0;
    ObserverToken settingsResponder = 0;
};

TEST_F(AppDelegateTest, TrustedLaunchStartsTheCoreWithoutThePanel) {
    launch(true);
    EXPECT_TRUE(coreStarted());
    EXPECT_FALSE(splashShown());
    EXPECT_EQ(sim->activateSelfCount(), 0);
    EXPECT_EQ(sim->distributedObserverCount(kAccessibilityNotification), 1u);
    EXPECT_EQ(sim->activationObserverCount(), 1u);
}

TEST_F(AppDelegateTest, UntrustedLaunchShowsThePanelActivatesAndStartsNothing) {
    launch(false);
    EXPECT_TRUE(splashShown());
    EXPECT_EQ(sim->activateSelfCount(), 1);
    EXPECT_FALSE(coreStarted());
    EXPECT_FALSE(AppCore::shared().axEngine);
    EXPECT_EQ(sim->hideSelfCount(), 0);
}

TEST_F(AppDelegateTest, ThePanelSaysWhyAndReturnAsksForThePermission) {
    launch(false);
    SplashScreenView* view = delegate->splashScreenWindow().view();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->grantButton()->text(), "Grant Accessibility Privileges");
    EXPECT_EQ(view->quitButton()->text(), "Quit Swisky");
    EXPECT_EQ(view->layout()->contentsRect().width(), SplashScreenView::kWidth);

    // Return reaches the view from whichever button has the focus.
    for (QWidget* focused : {static_cast<QWidget*>(view->grantButton()), static_cast<QWidget*>(view->quitButton())}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(focused, &press);
    }
    EXPECT_EQ(sim->trustPrompts(), 2);
    EXPECT_EQ(sim->terminateSelfCount(), 0);

    view->quitButton()->click();
    EXPECT_EQ(sim->terminateSelfCount(), 1);
}

TEST_F(AppDelegateTest, GrantedPermissionStartsTheCoreATenthOfASecondLater) {
    launch(false);
    switchAccessibility(true);
    loop->advance(0.09);
    EXPECT_FALSE(coreStarted());
    EXPECT_TRUE(splashShown());
    loop->advance(0.02);
    EXPECT_TRUE(coreStarted());
    EXPECT_FALSE(splashShown());
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_TRUE(GlobalShortcutRegistry::shared().isEnabled());
}

TEST_F(AppDelegateTest, TwoNotificationsInARowStartOnceTheSecondFindsEverythingLive) {
    launch(false);
    switchAccessibility(true);
    switchAccessibility(true);
    loop->advance(0.1);
    EXPECT_TRUE(coreStarted());
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(sim->hideSelfCount(), 1);
}

TEST_F(AppDelegateTest, ANotificationWhileEverythingIsLiveDoesNothing) {
    launch(true);
    sim->postDistributedNotification(kAccessibilityNotification);
    loop->advance(0.1);
    EXPECT_EQ(settingsOpened, 0);
    EXPECT_EQ(sim->hideSelfCount(), 1);
    EXPECT_FALSE(splashShown());
}

TEST_F(AppDelegateTest, WithdrawnPermissionSwitchesTheShortcutsOffUntilItComesBack) {
    launch(true);
    auto engine = AppCore::shared().swiskyEngine;
    switchAccessibility(false);
    loop->advance(0.1);
    EXPECT_FALSE(GlobalShortcutRegistry::shared().isEnabled());
    EXPECT_FALSE(CGEventTapIsEnabled(eventTap()));
    EXPECT_FALSE(localMonitor());
    EXPECT_TRUE(splashShown());
    EXPECT_EQ(sim->activateSelfCount(), 1);
    EXPECT_EQ(AppCore::shared().swiskyEngine, engine) << "the core's objects stay";

    switchAccessibility(true);
    loop->advance(0.1);
    EXPECT_TRUE(GlobalShortcutRegistry::shared().isEnabled());
    EXPECT_TRUE(CGEventTapIsEnabled(eventTap()));
    EXPECT_EQ(sim->liveTapCount(), 1u);
    EXPECT_TRUE(localMonitor());
    EXPECT_FALSE(splashShown());
    EXPECT_EQ(AppCore::shared().swiskyEngine, engine);
    EXPECT_EQ(settingsOpened, 1);
}

TEST_F(AppDelegateTest, WithdrawnPermissionBeforeAnyStartShowsThePanelAgain) {
    launch(false);
    delegate->splashScreenWindow().hide();
    switchAccessibility(false);
    loop->advance(0.1);
    EXPECT_TRUE(splashShown());
    EXPECT_EQ(sim->activateSelfCount(), 2);
    EXPECT_FALSE(coreStarted());
}

TEST_F(AppDelegateTest, EachPanelShowingGetsAFreshViewInTheSamePanel) {
    launch(false);
    SplashScreenPanel* panel = &delegate->splashScreenWindow();
    QPointer<SplashScreenView> first = panel->view();
    delegate->showSplashScreen();
    EXPECT_EQ(&delegate->splashScreenWindow(), panel);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(panel->view());
}

TEST_F(AppDelegateTest, ActivationSwitchesSpecialAttributesOnlyOnceTheCoreHasStarted) {
    const pid_t arc = 777;
    sim->addProcess(arc, "company.thebrowser.Browser", "Arc");
    const pid_t plain = 778;
    sim->addProcess(plain, "org.example.Plain", "Plain");

    launch(false);
    sim->activate(arc);
    EXPECT_TRUE(sim->writes().empty());

    switchAccessibility(true);
    loop->advance(0.1);
    sim->activate(plain);
    EXPECT_TRUE(sim->writes().empty());
    sim->activate(arc);
    ASSERT_FALSE(sim->writes().empty());
    EXPECT_EQ(sim->writes().front().attribute, "AXEnhancedUserInterface");
}

TEST_F(AppDelegateTest, ReopenOpensTheSettingsOnlyOnceTheCoreHasStarted) {
    launch(false);
    EXPECT_FALSE(delegate->applicationShouldHandleReopen(false));
    EXPECT_EQ(settingsOpened, 0);
    switchAccessibility(true);
    loop->advance(0.1);
    settingsOpened = 0;
    EXPECT_FALSE(delegate->applicationShouldHandleReopen(true));
    EXPECT_EQ(settingsOpened, 1);
}

TEST_F(AppDelegateTest, ClosingTheLastWindowNeverQuits) {
    launch(false);
    EXPECT_FALSE(delegate->applicationShouldTerminateAfterLastWindowClosed());
    // No window is key offscreen, so the application hides.
    EXPECT_EQ(sim->hideSelfCount(), 1);
}

class AppDelegateURLTest : public AppDelegateTest {
protected:
    void SetUp() override {
        AppDelegateTest::SetUp();
        launch(true);
    }
    // An opening's gathering answers through the run loop: it must be back before the loop goes.
    void TearDown() override {
        if (auto task = preloadingTask()) loop->runUntil([&] { return task->isFinished(); });
        loop->drain();
        AppDelegateTest::TearDown();
    }
    TheInput& theInput() { return *AppCore::shared().theInput; }
    void open(const std::string& url) { delegate->openURLs({url}); }
};

TEST_F(AppDelegateURLTest, URLsBeforeTheCoreHasStartedAreIgnored) {
    clearCore();
    open("swisky://openTheInput?with=save");
    EXPECT_FALSE(AppCore::shared().theInput);
}

TEST_F(AppDelegateURLTest, OpenShowsTheInputWithItsTextAndDoesNothingWhileShown) {
    open("swisky://openTheInput?with=save");
    EXPECT_TRUE(theInput().isVisible());
    EXPECT_EQ(theInput().value.get(), "save");
    open("swisky://openTheInput?with=other");
    EXPECT_TRUE(theInput().isVisible());
    EXPECT_EQ(theInput().value.get(), "save");
}

TEST_F(AppDelegateURLTest, ToggleSetsTheDecodedTextEvenWhenItCloses) {
    defaults->set("dontFlushTheInput", true);  // else the hide empties it
    open("swisky://openTheInput");
    open("swisky://toggleTheInput?with=a%20b");
    EXPECT_FALSE(theInput().isVisible());
    EXPECT_EQ(theInput().value.get(), "a b");
}

TEST_F(AppDelegateURLTest, CloseLeavesTheTextAloneAndDoesNothingWhileHidden) {
    defaults->set("dontFlushTheInput", true);  // else the hide empties it
    open("swisky://closeTheInput?with=ignored");
    EXPECT_FALSE(theInput().isVisible());
    open("swisky://openTheInput?with=kept");
    open("swisky://closeTheInput?with=ignored");
    EXPECT_FALSE(theInput().isVisible());
    EXPECT_EQ(theInput().value.get(), "kept");
}

TEST_F(AppDelegateURLTest, OnlyTheFirstURLAndTheFirstWithItemCount) {
    delegate->openURLs({"swisky://openTheInput?with=one&with=two", "swisky://closeTheInput"});
    EXPECT_TRUE(theInput().isVisible());
    EXPECT_EQ(theInput().value.get(), "one");
    delegate->openURLs({});
    EXPECT_TRUE(theInput().isVisible());
}

TEST_F(AppDelegateURLTest, AnUnreadableQueryLeavesTheTextButTheCommandStillRuns) {
    open("swisky://openTheInputAndMore?with=%ZZ");
    EXPECT_TRUE(theInput().isVisible());
    EXPECT_EQ(theInput().value.get(), "");
}

}  // namespace
}  // namespace swisky
