#include <gtest/gtest.h>

#include <algorithm>

#include "DesktopPanels.h"
#include "DesktopTestSupport.h"
#include "engine/SearchEngine.h"
#include "foundation/UserDefaults.h"

namespace swisky::desktop {
namespace {

using Role = AccessibilityElementRole;

bool lies(const AccessibilityElement& element, const CGRect& within) {
    return CGRectContainsPoint(within, centreOf(element));
}

// The desktop's own windows on the bus: a notification popup and the panels of xfce4-panel, gathered
// with the sample application in front.
class DesktopPanelsDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
        ASSERT_TRUE(SampleApp::shared().activate());
    }
};

TEST_F(DesktopPanelsDesktopTest, ANotificationIsGatheredByDefaultWithItsCloseButton) {
    NotificationDaemon daemon;
    ASSERT_TRUE(daemon.started());
    ASSERT_TRUE(daemon.show("Swisky summary", "a body of text")) << "no notification window listed";
    std::optional<AccessibilityElementSet> elements;
    ASSERT_TRUE(waitUntil([&] {
        elements = gatherAllElementsOf(SampleApp::shared().pid(), 10s);
        return elements && findTitled(*elements, Role::staticText, "Swisky summary");
    }, 10s)) << (elements ? describe(*elements) : "no gathering");
    const auto* summary = findTitled(*elements, Role::staticText, "Swisky summary");
    // The popup's close button sits right of its summary, in the same popup; it comes before the
    // front window's controls.
    auto close = std::find_if(elements->begin(), elements->end(), [&](const AccessibilityElement& e) {
        return e.role() == Role::button && e.position().x > summary->position().x &&
               std::abs(e.position().y - summary->position().y) < 40;
    });
    ASSERT_NE(close, elements->end()) << describe(*elements);
    auto save = findTitled(*elements, Role::button, "Save");
    ASSERT_NE(save, nullptr);
    EXPECT_LT(std::distance(elements->begin(), close),
              std::distance(elements->begin(), std::find(elements->begin(), elements->end(), *save)));

    UserDefaults::standard().set("searchIncludesNotifications", false);
    auto without = gatherAllElementsOf(SampleApp::shared().pid(), 10s);
    ASSERT_TRUE(without);
    EXPECT_EQ(findTitled(*without, Role::staticText, "Swisky summary"), nullptr);
}

TEST_F(DesktopPanelsDesktopTest, ThePanelsButtonsAreGatheredWithTheDockSwitchOnAndNotWithItOff) {
    XfcePanel panel;
    ASSERT_TRUE(panel.shown()) << "xfce4-panel's bottom panel is not listed on the Dock's layer";
    auto dockFrame = XfcePanel::dockFrame();
    ASSERT_TRUE(dockFrame);
    auto inDock = [&](const AccessibilityElementSet& elements) {
        return std::count_if(elements.begin(), elements.end(), [&](const AccessibilityElement& e) {
            return lies(e, *dockFrame);
        });
    };

    auto off = gatherAllElementsOf(SampleApp::shared().pid(), 10s);
    ASSERT_TRUE(off);
    EXPECT_EQ(inDock(*off), 0) << describe(*off);

    UserDefaults::standard().set("searchIncludesDock", true);
    std::optional<AccessibilityElementSet> on;
    ASSERT_TRUE(waitUntil([&] {
        on = gatherAllElementsOf(SampleApp::shared().pid(), 10s);
        return on && findTitled(*on, Role::checkBox, "Show Desktop");
    }, 10s)) << (on ? describe(*on) : "no gathering");
    EXPECT_GE(inDock(*on), 3) << "the launchers too";
    for (const auto& element : *on) {
        if (lies(element, *dockFrame)) {
            EXPECT_NE(element.role(), Role::window);
        }
    }
    saveScreenshot("desktop-panels-xfce4-panel");
}

}  // namespace
}  // namespace swisky::desktop
