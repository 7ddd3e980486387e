#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/stat.h>

#include <sstream>

#include "DesktopPanels.h"
#include "DesktopTestSupport.h"
#include "Hands.h"
#include "SwiskyConfig.h"
#include "SystemTray.h"
#include "TargetPixels.h"
#include "X11Grabs.h"
#include "core/ToggleWith.h"
#include "platform/Events.h"
#include "platform/KeyboardLayout.h"
#include "platform/LayoutKey.h"
#include "platform/Workspace.h"

// Swisky as a user runs it: the executable started as a process of its own on the test desktop.
namespace swisky::desktop {
namespace {

using namespace std::chrono_literals;

constexpr std::uint16_t kReturnKey = 36;
constexpr auto kStartTime = 15s;

// Switches the desktop's accessibility on or off, as a settings panel would.
bool setDesktopAccessibility(bool on) {
    auto message = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                                                  "Set");
    message << QString("org.a11y.Status") << QString("IsEnabled") << QVariant::fromValue(QDBusVariant(on));
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 2000).type() == QDBusMessage::ReplyMessage;
}

bool swiskyOwnsItsName() {
    auto* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered("app.swisky.Swisky").value();
}

// A visible window whose title matches the regular expression (xdotool answers its id).
bool windowShown(const std::string& titlePattern) {
    auto found = runTool("xdotool", {"search", "--onlyvisible", "--name", titlePattern});
    return found && !found->empty();
}

// Lets the other process work for a while (there is nothing of its own to wait for), Qt running here.
void letSwiskyWork(std::chrono::milliseconds duration) { runEventsFor(duration); }

// The Targets come in one piece once the background gathering is back: their fuchsia on the screen
// says Swisky has the controls, shaped or composited alike. Keys pressed before are handled before a
// key pressed after, so Return then reaches the Targets of everything typed.
bool waitForTargets() {
    const ScreenPixels screen;
    return waitUntil([&] { return screen.showsTargets(); }, 10s);
}

// The frames of a process's visible windows, in top-left coordinates.
std::vector<CGRect> visibleWindowFramesOf(qint64 pid) {
    std::vector<CGRect> frames;
    auto windows = runTool("xdotool", {"search", "--onlyvisible", "--pid", std::to_string(pid)});
    if (!windows) return frames;
    std::istringstream ids(*windows);
    for (std::string id; ids >> id;)
        if (auto frame = xWindowFrame(id)) frames.push_back(*frame);
    return frames;
}

// Where a process's tray icon is: one of its visible windows, small and at the top where the tray is.
std::optional<CGPoint> trayIconOf(qint64 pid) {
    for (const CGRect& frame : visibleWindowFramesOf(pid))
        if (frame.height() > 0 && frame.height() <= 48 && frame.minY() < 48)
            return CGPoint{frame.minX() + frame.width() / 2.0, frame.minY() + frame.height() / 2.0};
    return std::nullopt;
}

bool holds(const CGRect& outer, const CGRect& inner) {
    return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() && inner.maxX() <= outer.maxX() &&
           inner.maxY() <= outer.maxY();
}

// A right click on the tray icon; the menu is up once it holds the keyboard.
bool popUpTrayMenu(CGPoint icon) {
    if (!runTool("xdotool", {"mousemove", std::to_string(int(icon.x)), std::to_string(int(icon.y)), "click", "3"}))
        return false;
    return waitUntil([] { return !anotherClientCanGrabTheKeyboard(); }, 5s);
}

// Whether one of the process's windows shows the tray menu: visible, taller than the tray's icons and
// not the screen-wide canvas a compositor keeps mapped.
bool trayMenuShown(qint64 pid) {
    for (const CGRect& frame : visibleWindowFramesOf(pid))
        if (frame.height() > 48 && frame.width() < 800) return true;
    return false;
}

constexpr const char* kPanelTitle = "^Swisky$";

void pressToggleShortcut() { pressKey(kVirtualKeySpace, kCGEventFlagMaskCommand | kCGEventFlagMaskShift); }

class SwiskyAppDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        ASSERT_TRUE(SampleApp::shared().activate());
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", config.path());  // fresh settings: the default shortcut
        // The test desktop has no tray: only a first start opens the settings window by itself.
        if (!firstStart()) {
            ASSERT_TRUE(writeSettingsAfterAFirstStart(config.path(), kFuchsiaTargetsSetting));
        }
        ASSERT_TRUE(prepareConfig());
        swisky.setProcessEnvironment(environment);
        swisky.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        swisky.start(SWISKY_EXECUTABLE, {});
        ASSERT_TRUE(swisky.waitForStarted(5000));
        ASSERT_TRUE(waitUntil(swiskyOwnsItsName, kStartTime)) << "Swisky did not come up on the session bus";
        // Started: the shortcut is Swisky's.
        ASSERT_TRUE(waitUntil([] { return !anotherClientCanGrabCtrlShiftSpace(); }, kStartTime))
            << "Swisky did not take its shortcut";
        ASSERT_TRUE(SampleApp::shared().activate());
        // Counted from here on: a signal of the previous test's Swisky, still on its way while that one
        // was stopped, must not count for this one.
        appeared = DistributedNotificationCenter::observe("SwiskyInputDidAppear", [this] { ++appearances; });
        disappeared = DistributedNotificationCenter::observe("SwiskyInputDidDisappear", [this] { ++disappearances; });
    }

    void TearDown() override {
        DistributedNotificationCenter::removeObserver(appeared);
        DistributedNotificationCenter::removeObserver(disappeared);
        if (swisky.state() != QProcess::NotRunning) {
            swisky.terminate();
            if (!swisky.waitForFinished(3000)) swisky.kill();
            swisky.waitForFinished(3000);
        }
        setDesktopAccessibility(true);
        EXPECT_EQ(modifierKeysDown(), std::vector<std::string>{}) << "a modifier was left down";
    }

    bool waitForAppearances(int count, std::chrono::milliseconds limit = kAnswerTime) {
        return waitUntil([&] { return appearances >= count; }, limit);
    }
    bool waitForDisappearances(int count, std::chrono::milliseconds limit = kAnswerTime) {
        return waitUntil([&] { return disappearances >= count; }, limit);
    }
    bool swiskyRuns() const { return swisky.state() == QProcess::Running; }
    // Ctrl+Shift+Space as a hand presses it: the space held a moment, the modifiers let go after it.
    static void pressTheShortcut(Hands& hands) {
        hands.down("Control_L").wait(20ms).down("Shift_L").wait(20ms).down("space").wait(150ms).up("space");
        hands.wait(10ms).up("Shift_L").wait(15ms).up("Control_L").perform();
    }
    // Where Swisky's icon shows in the tray started for the test; absent when it does not show.
    std::optional<CGPoint> iconInTray(SystemTray& tray) {
        std::optional<CGPoint> icon;
        if (!tray.started()) return icon;
        waitUntil([&] { return (icon = trayIconOf(swisky.processId())).has_value(); }, 10s);
        return icon;
    }
    virtual bool firstStart() const { return false; }
    // What else stands in the configuration folder before Swisky starts.
    virtual bool prepareConfig() { return true; }
    bool settingsWindowShown() {
        return runTool("xdotool", {"search", "--onlyvisible", "--pid", std::to_string(swisky.processId()), "--name",
                                   "^General$"})
            .has_value();
    }

    // Runs a second swisky with the arguments; its exit code and how long it took.
    std::pair<int, qint64> runSecondSwisky(const QStringList& arguments) {
        QProcess second;
        second.setProcessEnvironment(swisky.processEnvironment());
        QElapsedTimer clock;
        clock.start();
        second.start(SWISKY_EXECUTABLE, arguments);
        if (!second.waitForFinished(10000)) {
            second.kill();
            second.waitForFinished();
            return {-1, clock.elapsed()};
        }
        return {second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1, clock.elapsed()};
    }

    // Ctrl+Q in the open tray menu quits at once (the bound guards against a wait of a second or
    // more; it is no speed goal), with every grab let go and the settings on disk.
    void expectCtrlQQuitsAtOnce(Hands& hands) {
        QElapsedTimer clock;
        hands.down("Control_L").wait(30ms).down("q").perform();
        clock.start();
        hands.wait(60ms).up("q").wait(10ms).up("Control_L").perform();
        // It may be gone already: Qt's events ran while the hands let go.
        ASSERT_TRUE(swisky.state() == QProcess::NotRunning || swisky.waitForFinished(10000)) << "Ctrl+Q did not quit Swisky";
        const qint64 quitting = clock.elapsed();
        std::printf("Ctrl+Q in the tray menu to Swisky gone: %lld ms\n", static_cast<long long>(quitting));
        EXPECT_LT(quitting, 1000) << "something waits at quitting";
        EXPECT_EQ(swisky.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(swisky.exitCode(), 0);
        EXPECT_TRUE(anotherClientCanGrabCtrlShiftSpace()) << "the shortcut stayed grabbed";
        EXPECT_TRUE(anotherClientCanGrabTheKeyboard());
        QFile settings(config.path() + "/swisky/defaults.json");
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly)) << "no settings on disk";
        EXPECT_TRUE(settings.readAll().contains("toggleWith")) << "the stored shortcut is not on disk";
    }

    QTemporaryDir config;
    QProcess swisky;
    int appearances = 0;
    int disappearances = 0;
    ObserverToken appeared = 0;
    ObserverToken disappeared = 0;
};

TEST_F(SwiskyAppDesktopTest, TheDefaultShortcutOpensTheInputAndClosesItAgain) {
    pressToggleShortcut();
    ASSERT_TRUE(waitForAppearances(1)) << "no SwiskyInputDidAppear after Ctrl+Shift+Space";
    saveScreenshot("app-shortcut-opened-the-input");
    pressToggleShortcut();
    EXPECT_TRUE(waitForDisappearances(1)) << "the second press did not close The Input";
    EXPECT_EQ(appearances, 1);
    EXPECT_TRUE(swiskyRuns());
}

// With a compositor the haze's fade-out reached the X server only once something else woke Swisky:
// after Escape the desktop beside the front window stayed dimmed, under a haze window left mapped.
// Read as a user sees it, a moment after each closing.
TEST_F(SwiskyAppDesktopTest, AfterEscapeTheDesktopBesideTheFrontWindowIsNoLongerDimmed) {
    auto window = SampleApp::shared().frameOf("window");
    ASSERT_TRUE(window);
    const int x = int(window->maxX()) + 200, y = int(window->midY());
    const double desktop = brightness(screenshot("app-haze-before-opening"), x, y);
    Hands hands;
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        pressTheShortcut(hands);
        ASSERT_TRUE(waitForAppearances(opening)) << "the shortcut did not open The Input";
        ASSERT_TRUE(waitUntil([&] { return brightness(screenshot("app-haze-shown"), x, y) < desktop - 10; }, kAnswerTime))
            << "the desktop was not dimmed";
        hands.type("save", 40ms).wait(120ms).down("Escape").wait(60ms).up("Escape").perform();
        ASSERT_TRUE(waitForDisappearances(opening)) << "Escape did not close The Input";
        double after = 0;
        const bool undimmed = waitUntil([&] {
            after = brightness(screenshot("app-haze-after-escape"), x, y);
            return after == desktop;
        }, 2s);
        std::printf("closing %d: the desktop beside the window reads %.1f (undimmed %.1f)\n", opening, after / 3, desktop / 3);
        EXPECT_TRUE(undimmed) << "still dimmed 2 s after closing: " << after / 3 << " instead of " << desktop / 3;
        EXPECT_EQ(visibleWindowFramesOf(swisky.processId()).size(), 0u) << "a window of Swisky's stayed mapped";
    }
}

class SwiskyAppFirstStartDesktopTest : public SwiskyAppDesktopTest {
protected:
    bool firstStart() const override { return true; }
};

// Without a tray nothing of Swisky would show: it says where it is and opens its settings once.
TEST_F(SwiskyAppFirstStartDesktopTest, WithoutATrayHostSwiskySaysWhereItIsAndOpensItsSettings) {
    std::string said;
    ASSERT_TRUE(waitUntil([&] {
        said += swisky.readAllStandardOutput().toStdString();
        return said.find("to open The Input") != std::string::npos;
    }, kAnswerTime)) << said;
    EXPECT_NE(said.find("this desktop has no tray"), std::string::npos) << said;
    EXPECT_NE(said.find("Press Ctrl+Shift+Space to open The Input."), std::string::npos) << said;
    EXPECT_TRUE(waitUntil([&] { return settingsWindowShown(); }, kAnswerTime)) << "no settings window";
    saveScreenshot("app-first-start-without-a-tray");
}

// A named pipe where the launch-at-login entry belongs. The settings window that a first start opens
// reads the entry: the pipe must hold up neither it nor the openings after it.
class SwiskyAppPipeAtTheAutostartEntryDesktopTest : public SwiskyAppFirstStartDesktopTest {
protected:
    QString entryPath() const { return config.path() + "/autostart/swisky.desktop"; }
    bool prepareConfig() override {
        return QDir(config.path()).mkpath("autostart") && ::mkfifo(QFile::encodeName(entryPath()).constData(), 0600) == 0;
    }
};

TEST_F(SwiskyAppPipeAtTheAutostartEntryDesktopTest, TheSettingsWindowOpensAndAnOpeningIsAnswered) {
    EXPECT_TRUE(waitUntil([&] { return settingsWindowShown(); }, kAnswerTime)) << "no settings window";
    EXPECT_EQ(runSecondSwisky({"swisky://openTheInput?with=save"}).first, 0);
    ASSERT_TRUE(waitForAppearances(1)) << "The Input did not open: Swisky's main thread is held";
    EXPECT_EQ(runSecondSwisky({"swisky://closeTheInput"}).first, 0);
    EXPECT_TRUE(waitForDisappearances(1));
    EXPECT_FALSE(QFileInfo(entryPath()).isFile()) << "the pipe is left as it was";
    EXPECT_TRUE(swiskyRuns());
}

TEST_F(SwiskyAppDesktopTest, WithoutATrayHostALaterStartOpensNoWindow) {
    runEventsFor(kDrawTime);
    EXPECT_FALSE(settingsWindowShown());
}

// notify-send's popup (notification-daemon) is searched by default: its close button, found by its
// help text, is clicked with Return.
TEST_F(SwiskyAppDesktopTest, ANotificationsCloseButtonIsClickedThroughTheInput) {
    NotificationDaemon daemon;
    ASSERT_TRUE(daemon.started());
    ASSERT_TRUE(daemon.show("Swisky summary", "a body of text")) << "no notification window listed";
    EXPECT_EQ(runSecondSwisky({"swisky://openTheInput?with=closes%20the%20notification"}).first, 0);
    ASSERT_TRUE(waitForAppearances(1)) << "The Input did not open for the URL";
    ASSERT_TRUE(waitForTargets()) << "no Targets on the screen";
    saveScreenshot("app-notification-close-button-target");
    pressKey(kReturnKey);
    EXPECT_TRUE(waitForDisappearances(1));
    EXPECT_TRUE(waitUntil([] { return !windowListShowsLayer(kNotificationWindowLayer); }, kAnswerTime))
        << "the notification is still shown";
}

TEST_F(SwiskyAppDesktopTest, AnUnknownCommandIsRefusedWithStatusTwoAndAWellFormedOneIsAnswered) {
    EXPECT_EQ(runSecondSwisky({"swisky://bogusCommand"}).first, 2);
    EXPECT_EQ(runSecondSwisky({"swisky://openTheInput?with=%zz"}).first, 2);
    EXPECT_EQ(runSecondSwisky({"swisky://closeTheInput"}).first, 0);  // a hidden Input stays hidden
    EXPECT_EQ(appearances, 0);
    EXPECT_TRUE(swiskyRuns());
}

TEST_F(SwiskyAppDesktopTest, AURLFromASecondSwiskyOpensTheInputAndReturnClicksTheMatch) {
    auto& app = SampleApp::shared();
    const auto before = app.activations().size();
    auto [code, milliseconds] = runSecondSwisky({"swisky://openTheInput?with=save"});
    EXPECT_EQ(code, 0);
    EXPECT_LT(milliseconds, 2000) << "the second swisky should hand the URL over and exit at once";
    ASSERT_TRUE(waitForAppearances(1)) << "The Input did not open for the URL";
    ASSERT_TRUE(waitForTargets()) << "no Targets on the screen";
    saveScreenshot("app-url-opened-the-input-with-save");
    // The URL's text is searched before the Targets' window is framed; shown then, it kept a default size
    // and drew the Targets far from their controls. Apart from The Input, Swisky's windows cover the screen.
    auto display = runTool("xdotool", {"getdisplaygeometry"});
    ASSERT_TRUE(display);
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(display->c_str(), "%d %d", &width, &height), 2);
    int covering = 0;
    for (const CGRect& frame : visibleWindowFramesOf(swisky.processId())) {
        if (frame.height() < 100) continue;  // The Input
        EXPECT_TRUE(holds(frame, CGRectMake(0, 0, width, height)))
            << frame.minX() << "," << frame.minY() << " " << frame.width() << "x" << frame.height();
        ++covering;
    }
    EXPECT_GT(covering, 0) << "no window of Swisky's over the application";
    pressKey(kReturnKey);
    EXPECT_TRUE(app.waitForNewActivation("button Save", before)) << ::testing::PrintToString(app.activations());
    EXPECT_TRUE(waitForDisappearances(1));
}

// The build tree's desktop entry registered as a user does (README), in private XDG directories: xdg-open
// hands a swisky URL to the running Swisky.
TEST_F(SwiskyAppDesktopTest, XdgOpenOfASwiskyURLReachesTheRunningSwisky) {
    if (!runTool("which", {"xdg-open"})) GTEST_SKIP() << "xdg-open (xdg-utils) not installed";
    QTemporaryDir data;
    ASSERT_TRUE(QDir(data.path()).mkpath("applications"));
    ASSERT_TRUE(QFile::copy(SWISKY_DESKTOP_ENTRY, data.path() + "/applications/swisky.desktop"));
    auto environment = swisky.processEnvironment();
    environment.insert("XDG_DATA_HOME", data.path());
    auto succeeds = [&](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        return waitUntil([&] { return process.state() == QProcess::NotRunning; }, 10s) &&
               process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    };
    ASSERT_TRUE(succeeds("xdg-mime", {"default", "swisky.desktop", "x-scheme-handler/swisky"}));

    auto& app = SampleApp::shared();
    const auto before = app.activations().size();
    ASSERT_TRUE(succeeds("xdg-open", {"swisky://openTheInput?with=save"}));
    ASSERT_TRUE(waitForAppearances(1)) << "The Input did not open for the URL";
    ASSERT_TRUE(waitForTargets()) << "no Targets on the screen";
    pressKey(kReturnKey);
    EXPECT_TRUE(app.waitForNewActivation("button Save", before)) << ::testing::PrintToString(app.activations());
    EXPECT_TRUE(waitForDisappearances(1));
}

TEST_F(SwiskyAppDesktopTest, BadCommandLinesGetAnAnswerAndTheRunningSwiskyCarriesOn) {
    const QStringList lines[] = {
        {"swisky://noSuchCommand"},
        {"swisky:"},
        {"swisky://closeTheInput"},  // closes nothing: The Input is hidden
        // The kernel takes arguments up to 128 KiB only; a megabyte comes over the bus below.
        {QString("swisky://openTheInput?with=") + QString(100 * 1024, 'a')},
        {"--no-such-option"},
        {"not-a-url"},
    };
    for (const auto& arguments : lines) {
        SCOPED_TRACE(arguments.join(' ').left(60).toStdString());
        auto [code, milliseconds] = runSecondSwisky(arguments);
        EXPECT_GE(code, 0) << "the second swisky crashed or hung";
        EXPECT_LT(milliseconds, 5000);
    }
    // Anyone on the session bus may call Swisky: a megabyte of URL is refused, not a crash.
    auto call = QDBusMessage::createMethodCall("app.swisky.Swisky", "/app/swisky/Application",
                                               "app.swisky.Application", "OpenURLs");
    call << QStringList{QString("swisky://openTheInput?with=") + QString(1 << 20, 'a')};
    EXPECT_EQ(QDBusConnection::sessionBus().call(call, QDBus::Block, 5000).type(), QDBusMessage::ReplyMessage);
    letSwiskyWork(500ms);  // the forwarded URLs are handled
    EXPECT_TRUE(swiskyRuns());
    EXPECT_EQ(appearances, 0);
}

// Off and on again must leave one shortcut handler (a second would close The Input at once) and one key
// monitor (a second would type each letter twice, so "save" would match nothing).
TEST_F(SwiskyAppDesktopTest, AccessibilitySwitchedOffShowsThePanelAndOnAgainStartsSwiskyFully) {
    ASSERT_TRUE(setDesktopAccessibility(false));
    EXPECT_TRUE(waitUntil([] { return windowShown(kPanelTitle); }, 5s))
        << "the permission panel did not show" << (swiskyRuns() ? "" : "; Swisky is gone");
    saveScreenshot("app-permission-panel");
    ASSERT_TRUE(swiskyRuns());
    EXPECT_TRUE(anotherClientCanGrabCtrlShiftSpace()) << "the shortcut stayed Swisky's while accessibility is off";

    ASSERT_TRUE(setDesktopAccessibility(true));
    EXPECT_TRUE(waitUntil([] { return !windowShown(kPanelTitle); }, 5s)) << "the permission panel stayed";
    // Then the settings come up in front on their General pane ("General — Swisky"), and the user goes back to
    // the application.
    EXPECT_TRUE(waitUntil([] { return activeWindowTitle().rfind("General", 0) == 0; }, 5s))
        << "the settings did not come up in front";
    ASSERT_TRUE(waitUntil([] { return !anotherClientCanGrabCtrlShiftSpace(); }, 5s)) << "the shortcut did not come back";
    ASSERT_TRUE(SampleApp::shared().activate());
    auto& app = SampleApp::shared();
    const auto before = app.activations().size();
    pressToggleShortcut();
    ASSERT_TRUE(waitForAppearances(1)) << "the shortcut did not work after accessibility came back";
    for (auto key : {LayoutKey::s, LayoutKey::a, LayoutKey::v, LayoutKey::e}) pressKey(*keyCodeForLayoutKey(key));
    ASSERT_TRUE(waitForTargets()) << "no Targets on the screen";
    EXPECT_EQ(appearances, 1);
    EXPECT_EQ(disappearances, 0) << "The Input closed again by itself";
    pressKey(kReturnKey);
    EXPECT_TRUE(app.waitForNewActivation("button Save", before)) << ::testing::PrintToString(app.activations());
    EXPECT_TRUE(waitForDisappearances(1));
    EXPECT_TRUE(swiskyRuns());
}

// The tray menu opened and left, then the shortcut and typing still reach the sample's controls; "Quit"
// in the menu ends Swisky with success and lets go of its shortcut.
TEST_F(SwiskyAppDesktopTest, AfterItsTrayMenuTheInputStillClicksAndQuitEndsSwiskyWithSuccess) {
    if (!runTool("which", {"trayer"})) GTEST_SKIP() << "no system tray program (trayer) installed";
    SystemTray tray;
    auto icon = iconInTray(tray);
    ASSERT_TRUE(icon) << "Swisky's icon did not show in the tray";

    ASSERT_TRUE(popUpTrayMenu(*icon)) << "the tray menu did not open";
    saveScreenshot("app-tray-menu");
    ASSERT_TRUE(runTool("xdotool", {"key", "Escape"}));
    ASSERT_TRUE(waitUntil(anotherClientCanGrabTheKeyboard, 5s)) << "the menu kept the keyboard";

    auto& app = SampleApp::shared();
    const auto before = app.activations().size();
    pressToggleShortcut();
    ASSERT_TRUE(waitForAppearances(1)) << "no SwiskyInputDidAppear after the tray menu";
    for (auto key : {LayoutKey::s, LayoutKey::a, LayoutKey::v, LayoutKey::e}) pressKey(*keyCodeForLayoutKey(key));
    ASSERT_TRUE(waitForTargets()) << "no Targets on the screen";
    saveScreenshot("app-after-tray-menu-save");
    pressKey(kReturnKey);
    EXPECT_TRUE(app.waitForNewActivation("button Save", before)) << ::testing::PrintToString(app.activations());
    EXPECT_TRUE(waitForDisappearances(1));

    // "Quit" is the menu's last item.
    ASSERT_TRUE(popUpTrayMenu(*icon)) << "the tray menu did not open again";
    ASSERT_TRUE(runTool("xdotool", {"key", "Up", "Return"}));
    ASSERT_TRUE(swisky.waitForFinished(10000)) << "Swisky did not quit";
    EXPECT_EQ(swisky.exitStatus(), QProcess::NormalExit) << "Swisky crashed on its way out";
    EXPECT_EQ(swisky.exitCode(), 0);
    EXPECT_TRUE(anotherClientCanGrabCtrlShiftSpace()) << "the shortcut stayed grabbed";
    EXPECT_TRUE(anotherClientCanGrabTheKeyboard());
}

// The keys the tray menu shows beside its items act while it is open, pressed as hands do; the
// settings window closes with Ctrl+W; Ctrl+Q in the menu quits at once, with every grab let go
// and the settings on disk.
TEST_F(SwiskyAppDesktopTest, TheTrayMenusKeysActAndQuitLetsGoAtOnce) {
    if (!runTool("which", {"trayer"})) GTEST_SKIP() << "no system tray program (trayer) installed";
    SystemTray tray;
    auto icon = iconInTray(tray);
    ASSERT_TRUE(icon) << "Swisky's icon did not show in the tray";
    Hands hands;
    auto pressWithCtrl = [&](const std::string& key) {
        hands.down("Control_L").wait(30ms).down(key).wait(60ms).up(key).wait(10ms).up("Control_L").perform();
    };

    ASSERT_TRUE(popUpTrayMenu(*icon)) << "the tray menu did not open";
    pressWithCtrl("comma");
    EXPECT_TRUE(waitUntil([] { return activeWindowTitle().rfind("General", 0) == 0; }, 5s))
        << "Ctrl+comma in the menu did not bring up the settings";
    pressWithCtrl("w");
    EXPECT_TRUE(waitUntil([] { return !windowShown("^General"); }, 5s)) << "Ctrl+W did not close the settings";
    ASSERT_TRUE(SampleApp::shared().activate());
    // A hand takes this long to reach the tray again; a click sooner, while the window manager still
    // moves the focus, may land nowhere.
    letSwiskyWork(400ms);

    ASSERT_TRUE(popUpTrayMenu(*icon)) << "the tray menu did not open again";
    expectCtrlQQuitsAtOnce(hands);
}

// The tray menu opened with a click (right or left) while The Input is shown: The Input closes, and
// the menu keeps the keyboard (its grab replaced The Input's on the same connection, and The Input
// letting go must not end it): Escape closes the menu and the keyboard is free again.
TEST_F(SwiskyAppDesktopTest, TheTrayMenuOpenedOverTheInputKeepsTheKeyboard) {
    if (!runTool("which", {"trayer"})) GTEST_SKIP() << "no system tray program (trayer) installed";
    SystemTray tray;
    auto icon = iconInTray(tray);
    ASSERT_TRUE(icon) << "Swisky's icon did not show in the tray";
    Hands hands;
    int openings = 0;
    for (const char* button : {"3", "1"}) {
        SCOPED_TRACE(std::string("button ") + button);
        pressTheShortcut(hands);
        ++openings;
        ASSERT_TRUE(waitForAppearances(openings)) << "the shortcut did not open The Input";

        ASSERT_TRUE(runTool("xdotool", {"mousemove", std::to_string(int(icon->x)), std::to_string(int(icon->y)),
                                        "mousedown", button, "sleep", "0.12", "mouseup", button}));
        ASSERT_TRUE(waitForDisappearances(openings)) << "The Input stayed open over the tray menu";
        // The keyboard passes from The Input to the menu: free for a moment at most, then the menu's.
        ASSERT_TRUE(waitUntil([&] { return trayMenuShown(swisky.processId()); }, 5s)) << "the tray menu did not open";
        ASSERT_TRUE(waitUntil([] { return !anotherClientCanGrabTheKeyboard(); }, 5s)) << "the tray menu has no keyboard";
        // Nor let go a moment later, when The Input's closing has run its course.
        EXPECT_FALSE(waitUntil(anotherClientCanGrabTheKeyboard, 1s)) << "the open tray menu lost the keyboard";

        hands.down("Escape").wait(60ms).up("Escape").perform();
        EXPECT_TRUE(waitUntil([&] { return !trayMenuShown(swisky.processId()); }, 5s)) << "Escape did not close the menu";
        EXPECT_TRUE(waitUntil(anotherClientCanGrabTheKeyboard, 5s)) << "the keyboard stayed grabbed";
        ASSERT_TRUE(SampleApp::shared().activate());
    }
    EXPECT_TRUE(swiskyRuns());
}

// Quitting while an opening's gathering still waits on an application that does not answer (stopped
// here; a slow or very big one alike): the gathering is left behind, not waited for, and every grab
// is let go and the settings are on disk all the same.
TEST_F(SwiskyAppDesktopTest, QuitWhileAGatheringWaitsOnAStoppedApplicationLetsGoAtOnce) {
    if (!runTool("which", {"trayer"})) GTEST_SKIP() << "no system tray program (trayer) installed";
    SystemTray tray;
    auto icon = iconInTray(tray);
    ASSERT_TRUE(icon) << "Swisky's icon did not show in the tray";
    auto& stopped = SampleApp::shared();
    ASSERT_TRUE(stopped.activate());
    letSwiskyWork(400ms);  // Swisky has read the window in front
    ::kill(stopped.pid(), SIGSTOP);
    struct Continue {
        pid_t pid;
        ~Continue() { ::kill(pid, SIGCONT); }
    } resume{stopped.pid()};
    pressToggleShortcut();
    ASSERT_TRUE(waitForAppearances(1)) << "the shortcut did not open The Input";
    Hands hands;
    hands.down("Escape").wait(50ms).up("Escape").perform();  // the gathering goes on
    ASSERT_TRUE(waitForDisappearances(1)) << "Escape did not close The Input";
    ASSERT_TRUE(popUpTrayMenu(*icon)) << "the tray menu did not open";
    expectCtrlQQuitsAtOnce(hands);
}

TEST_F(SwiskyAppDesktopTest, KilledWhileTheInputIsShownLeavesNoGrabBehind) {
    pressToggleShortcut();
    ASSERT_TRUE(waitForAppearances(1));
    ::kill(static_cast<pid_t>(swisky.processId()), SIGKILL);
    ASSERT_TRUE(swisky.waitForFinished(5000));
    EXPECT_TRUE(waitUntil(anotherClientCanGrabTheKeyboard, 3s)) << "the keyboard stayed grabbed";
    for (int button = 4; button <= 7; ++button)
        EXPECT_TRUE(anotherClientCanGrabButton(button)) << "scroll button " << button << " stayed grabbed";
}

}  // namespace
}  // namespace swisky::desktop
