#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BrowserKinds.h"
#include "Browsers.h"
#include "DesktopTestSupport.h"
#include "TargetsScreenshot.h"
#include "foundation/UserDefaults.h"

// Firefox and Chromium showing boxes that show only part of what they hold (see writeClipPage): a
// Target covers only what is shown of its control, and no control shown is lost. Browsers tell neither
// overflow nor scrolling on the bus; a table's menu reaching below it was lost, buttons scrolled half out
// of a box kept their whole frames (over the page's heading, over the button below the box).
namespace swisky::desktop {
namespace {

using Role = AccessibilityElementRole;

constexpr auto kStartTime = 60s;
constexpr auto kGatherTime = 15s;
// The box's and the row's sides, with their borders, in CSS pixels (the page is not zoomed).
constexpr double kBoxWidth = 302, kBoxHeight = 152;
constexpr double kTolerance = 1;


// Frames that share more than the pixel where a box's border meets the next control.
bool overlaps(const CGRect& a, const CGRect& b) {
    auto shared = CGRectIntersection(a, b);
    return shared.width() > kTolerance && shared.height() > kTolerance;
}

bool hasText(const AccessibilityElementSet& elements, const std::string& text) {
    return std::any_of(elements.begin(), elements.end(), [&](const auto& element) { return textOf(element) == text; });
}

bool isWithin(const CGRect& frame, const CGRect& area) {
    return frame.minX() >= area.minX() - kTolerance && frame.maxX() <= area.maxX() + kTolerance &&
           frame.minY() >= area.minY() - kTolerance && frame.maxY() <= area.maxY() + kTolerance;
}

template <typename Kind>
class BrowserClippingDesktopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        browser_ = std::make_unique<Browser>(Kind::kind, kClipPageTitle, writeClipPage);
        if (!browser_->isInstalled()) return;
        started_ = browser_->start() && waitUntil([] {
            return activeWindowTitle().find(kClipPageTitle) != std::string::npos && isFrontmostOnTheBus(browser_->pid());
        }, kStartTime);
    }
    static void TearDownTestSuite() {
        browser_.reset();
        started_ = false;
    }

    void SetUp() override {
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
        if (!browser_->isInstalled()) GTEST_SKIP() << browserProgram(Kind::kind) << " is not installed";
        ASSERT_TRUE(started_) << browserName(Kind::kind) << " did not show its page in time";
        ASSERT_TRUE(browser_->isRunning());
    }

    // Once the page is laid out for the bus: its boxes' controls and its menu are there. One gathering
    // of Firefox right after the page loaded (1 run in 4) lacked the menu's last button and cut the one
    // above it, as a menu hiding a member would be; a menu that stays lost fails below.
    static std::optional<AccessibilityElementSet> gatherThePage() {
        std::optional<AccessibilityElementSet> elements;
        waitUntil([&] {
            elements = gatherAllElementsOf(browser_->pid(), kGatherTime);
            return elements && findTitled(*elements, Role::button, "Below the box") &&
                   !startingWith(*elements, Role::button, "Scroll ").empty() &&
                   findTitled(*elements, Role::button, "Delete row");
        }, 20s);
        return elements;
    }

    static inline std::unique_ptr<Browser> browser_;
    static inline bool started_ = false;
};

TYPED_TEST_SUITE(BrowserClippingDesktopTest, BrowserKinds, BrowserKindNames);

TYPED_TEST(BrowserClippingDesktopTest, EveryTargetLiesInWhatItsBoxShowsAndTheMenuBelowTheTableIsKept) {
    auto elements = this->gatherThePage();
    ASSERT_TRUE(elements);
    SCOPED_TRACE(describe(*elements));
    saveScreenshotWithTargets(std::string("targets-") + browserName(TypeParam::kind) + "-clip-page", *elements);
    const auto* heading = findTitled(*elements, Role::staticText, "Clip page heading");
    const auto* below = findTitled(*elements, Role::button, "Below the box");
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(below, nullptr);

    // The box lies between the heading and the button below it, at the page's left margin.
    const CGRect box = CGRectMake(below->frame().minX(), below->frame().minY() - kBoxHeight, kBoxWidth, kBoxHeight);
    auto scrolled = startingWith(*elements, Role::button, "Scroll ");
    EXPECT_GE(scrolled.size(), 3u) << "the buttons shown in the box";
    for (const auto* button : scrolled) {
        EXPECT_TRUE(isWithin(button->frame(), box)) << textOf(*button);
        EXPECT_FALSE(overlaps(button->frame(), heading->frame())) << textOf(*button) << " over the heading";
        EXPECT_FALSE(overlaps(button->frame(), below->frame())) << textOf(*button) << " over the button below";
    }

    // The row of links starts at the page's margin too, right below the button.
    auto sideways = startingWith(*elements, Role::link, "Side ");
    EXPECT_GE(sideways.size(), 3u) << "the links shown in the row";
    const CGRect row = CGRectMake(below->frame().minX(), below->frame().maxY(), kBoxWidth, 40);
    for (const auto* link : sideways) EXPECT_TRUE(isWithin(link->frame(), row)) << textOf(*link);

    // The menu hangs below the table, whole.
    for (const char* item : {"Edit row", "Copy row", "Delete row"}) {
        const auto* button = findTitled(*elements, Role::button, item);
        ASSERT_NE(button, nullptr) << item << " is lost";
        EXPECT_GE(button->frame().height(), 30) << item << " is cut";
    }
    EXPECT_TRUE(hasText(*elements, "Row two"));
}

}  // namespace
}  // namespace swisky::desktop
