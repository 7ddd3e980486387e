#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSystemTrayIcon>

#include "storedsettings/Settings.h"
#include "core/StatusBarController.h"
#include "platform/ApplicationActions.h"
#include "support/SimCoreTest.h"

namespace swisky {
namespace {

const QString kSweatSmile = QString::fromUtf8("\U0001F605\uFE0F");

class StatusBarControllerTest : public SimCoreTest {
protected:
    void SetUp() override {
        SimCoreTest::SetUp();
        sim->addProcess(200, "org.example.editor", "Text Editor");
        sim->setFrontmost(200);
    }
    QList<QAction*> items() const { return controller->menu()->actions(); }
    QList<QAction*> reports() const { return items()[2]->menu()->actions(); }
    void openMenu() { Q_EMIT controller->menu()->aboutToShow(); }
    std::unique_ptr<StatusBarController> controller;
};

TEST_F(StatusBarControllerTest, TheMenuHoldsItsItemsInOrder) {
    sim->setShortVersionString("1.4.2");
    controller = std::make_unique<StatusBarController>();
    struct Row {
        QString title;
        QString key;
        bool enabled;
    };
    const std::vector<Row> expected{
        {"Settings...", "Ctrl+,", true},
        {"", "", true},
        {"Not working on \"" + kSweatSmile + "\"?", "", true},
        {"", "", true},
        {"Swisky 1.4.2", "", false},
        {"Check for Updates...", "Ctrl+U", true},
        {"", "", true},
        {"Quit", "Ctrl+Q", true},
    };
    auto actions = items();
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actions[i]->isSeparator(), expected[i].title.isEmpty());
        EXPECT_EQ(actions[i]->text(), expected[i].title);
        EXPECT_EQ(actions[i]->shortcut().toString(), expected[i].key);
        EXPECT_EQ(actions[i]->isEnabled(), expected[i].enabled);
    }
    // The report items wait, greyed, for the first opening.
    ASSERT_EQ(reports().size(), 2);
    for (auto* report : reports()) {
        EXPECT_EQ(report->text(), kSweatSmile);
        EXPECT_FALSE(report->isEnabled());
    }
    EXPECT_EQ(controller->statusItem()->contextMenu(), controller->menu());
    EXPECT_EQ(controller->statusItem()->toolTip(), "Swisky\naccess Ss' Settings here");
}

TEST_F(StatusBarControllerTest, WithoutAVersionTheItemShowsAWarning) {
    sim->setShortVersionString(std::nullopt);
    controller = std::make_unique<StatusBarController>();
    EXPECT_EQ(items()[4]->text(), "Swisky " + QString::fromUtf8("\u26A0\uFE0F"));
}

TEST_F(StatusBarControllerTest, IconSettingsApplyAtStartAndAgainOnChange) {
    Settings::hideMenuBarIcon().set(true);
    controller = std::make_unique<StatusBarController>();
    EXPECT_FALSE(controller->statusItem()->isVisible());
    EXPECT_EQ(items().size(), 8);  // the menu is built all the same
    EXPECT_EQ(controller->behavior(), StatusBarController::Behavior::none);

    Settings::hideMenuBarIcon().set(false);
    Settings::allowTemporaryHidingOfMenuBarIcon().set(true);
    controller->applyMenuBarIconSettings();
    EXPECT_TRUE(controller->statusItem()->isVisible());
    EXPECT_EQ(controller->behavior(), StatusBarController::Behavior::removalAllowed);
}

TEST_F(StatusBarControllerTest, OpeningTheMenuNamesTheFrontmostApplicationAndArmsTheReports) {
    controller = std::make_unique<StatusBarController>();
    openMenu();
    EXPECT_EQ(items()[2]->text(), "Not working on \"Text Editor\"?");
    EXPECT_EQ(reports()[0]->text(), "Drop an issue on GitHub");
    EXPECT_EQ(reports()[1]->text(), "Report by email");
    EXPECT_TRUE(reports()[0]->isEnabled());

    // No frontmost application: the title stays as it was.
    sim->setFrontmost(std::nullopt);
    openMenu();
    EXPECT_EQ(items()[2]->text(), "Not working on \"Text Editor\"?");

    // A name with an ampersand shows the ampersand rather than a mnemonic.
    sim->addProcess(201, "org.example.tools", "Tools & Co");
    sim->setFrontmost(201);
    openMenu();
    EXPECT_EQ(items()[2]->text(), "Not working on \"Tools && Co\"?");
}

TEST_F(StatusBarControllerTest, ReportsOpenTheAddressWithTheEncodedNameOrTheFallback) {
    controller = std::make_unique<StatusBarController>();
    openMenu();
    openMenu();  // a second opening connects each report once only
    reports()[0]->trigger();
    reports()[1]->trigger();
    sim->setFrontmost(std::nullopt);
    reports()[0]->trigger();
    reports()[1]->trigger();
    EXPECT_EQ(sim->openedURLs(), (std::vector<std::string>{
                                     issuePageAddress().prefix + "Text%20Editor",
                                     mailAddress().prefix + "Text%20Editor",
                                     issuePageAddress().fallback,
                                     mailAddress().fallback,
                                 }));
    EXPECT_TRUE(issuePageAddress().prefix.ends_with("?title=not+working+on+"));
    EXPECT_TRUE(mailAddress().prefix.starts_with("mailto:"));
}

TEST(PercentEncodedForQuery, KeepsWhatAQueryAllowsAndEncodesWhatWouldBreakTheValue) {
    struct Case {
        std::string name;
        std::optional<std::string> encoded;
    };
    const std::vector<Case> cases{
        {"Text Editor", "Text%20Editor"},
        {"a/b:c?d@e!f$g'h(i)j*k,l;m", "a/b:c?d@e!f$g'h(i)j*k,l;m"},
        {"A-Z_0.9~", "A-Z_0.9~"},
        // These would end the value, start another one, or read as a blank.
        {"Tools & Co", "Tools%20%26%20Co"},
        {"x=y", "x%3Dy"},
        {"Notepad++", "Notepad%2B%2B"},
        {"C#", "C%23"},
        {"100% \"sure\"", "100%25%20%22sure%22"},
        {"Café", "Caf%C3%A9"},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(percentEncodedForQuery(c.name), c.encoded) << c.name;
}

TEST(ReportURL, AnInvalidResultFallsBack) {
    ReportAddress address{"https://example.org/new?title=", "https://example.org/new"};
    EXPECT_EQ(reportURL(address, "Text%20Editor"), "https://example.org/new?title=Text%20Editor");
    EXPECT_EQ(reportURL(address, std::nullopt), "https://example.org/new");
    EXPECT_EQ(reportURL(address, "%zz"), "https://example.org/new");
}

TEST_F(StatusBarControllerTest, SettingsQuitAndUpdateChecksReachTheirTargets) {
    controller = std::make_unique<StatusBarController>();
    int shown = 0;
    auto responder = NSApplication::addActionResponder("showSettingsWindow:", [&] { ++shown; });
    items()[0]->trigger();
    NSApplication::removeActionResponder(responder);
    EXPECT_EQ(shown, 1);

    // Before the core has started there is no update controller: nothing happens.
    AppCore::shared().updaterController.reset();
    items()[5]->trigger();

    items()[7]->trigger();
    EXPECT_EQ(sim->terminateSelfCount(), 1);
}

// The keys shown beside the items act while the menu is open, and close it; other keys do not.
TEST_F(StatusBarControllerTest, TheKeysShownBesideTheItemsActWhileTheMenuIsOpen) {
    controller = std::make_unique<StatusBarController>();
    int settingsShown = 0;
    auto responder = NSApplication::addActionResponder("showSettingsWindow:", [&] { ++settingsShown; });
    struct Case {
        const char* name;
        Qt::Key key;
        int settings, quits;
    };
    const Case cases[] = {
        {"Ctrl+comma opens the settings", Qt::Key_Comma, 1, 0},
        {"Ctrl+X is no item's", Qt::Key_X, 1, 0},
        {"Ctrl+Q quits", Qt::Key_Q, 1, 1},
    };
    QMenu* menu = controller->menu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        menu->popup(QPoint(10, 10));
        ASSERT_TRUE(menu->isVisible());
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::ControlModifier);
        QApplication::sendEvent(menu, &press);
        EXPECT_EQ(settingsShown, c.settings);
        EXPECT_EQ(sim->terminateSelfCount(), c.quits);
        EXPECT_EQ(menu->isVisible(), c.settings == 1 && c.quits == 0 && c.key == Qt::Key_X);
        menu->hide();
    }
    NSApplication::removeActionResponder(responder);
}

// A plain click on the icon opens the menu like a right click; a double click opens nothing more.
TEST_F(StatusBarControllerTest, AClickOnTheIconOpensTheMenu) {
    controller = std::make_unique<StatusBarController>();
    QMenu* menu = controller->menu();
    Q_EMIT controller->statusItem()->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(menu->isVisible());
    Q_EMIT controller->statusItem()->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(menu->isVisible());
    // Opened like any other time: it names the frontmost application.
    EXPECT_EQ(items()[2]->text(), "Not working on \"Text Editor\"?");
    menu->hide();
}

}  // namespace
}  // namespace swisky
