#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QProcess>
#include <QTemporaryDir>

#include "ApplicationProcess.h"
#include "DesktopTestSupport.h"
#include "TargetsScreenshot.h"
#include "foundation/UserDefaults.h"

// A Qt 6 window whose scroll area, list and tab bar each show only part of what they hold, scrolled to
// the middle (tests/desktop/qt_clip_app): Qt reports every button of the scroll area, the list's rows
// just outside it and every tab as showing, with their whole frames. A Target covers only what is shown,
// and no control shown is lost.
namespace swisky::desktop {
namespace {

using Role = AccessibilityElementRole;

constexpr auto kStartTime = 20s;
constexpr auto kGatherTime = 10s;
constexpr double kTolerance = 1;

struct QtClipWindow {
    QTemporaryDir directory;
    QProcess process;
    std::string geometryPath = directory.filePath("geometry.txt").toStdString();
    pid_t pid = -1;

    bool start() {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(SWISKY_QT_CLIP_APP, {QString::fromStdString(geometryPath)});
        if (!process.waitForStarted(5000)) return false;
        pid = static_cast<pid_t>(process.processId());
        // The geometry is written once the boxes are scrolled.
        return waitUntil([this] { return frameOf("Tab bar") && isFrontmostOnTheBus(pid); }, kStartTime);
    }
    ~QtClipWindow() { stopProcess(process); }

    std::optional<CGRect> frameOf(const std::string& label) const { return frameInGeometryFile(geometryPath, label); }
};

// Within the area, give or take the container's border.
bool isWithin(const CGRect& frame, const CGRect& area) {
    return frame.minX() >= area.minX() - kTolerance && frame.maxX() <= area.maxX() + kTolerance &&
           frame.minY() >= area.minY() - kTolerance && frame.maxY() <= area.maxY() + kTolerance;
}

class QtClippingDesktopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window_ = std::make_unique<QtClipWindow>();
        started_ = window_->start();
    }
    static void TearDownTestSuite() { window_.reset(); }

    void SetUp() override {
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
        ASSERT_TRUE(started_) << "the Qt window did not come up in time";
    }

    static inline std::unique_ptr<QtClipWindow> window_;
    static inline bool started_ = false;
};

TEST_F(QtClippingDesktopTest, EveryTargetLiesInWhatItsScrollAreaListOrTabBarShows) {
    auto elements = gatherAllElementsOf(window_->pid, kGatherTime);
    ASSERT_TRUE(elements);
    SCOPED_TRACE(describe(*elements));
    saveScreenshotWithTargets("targets-Qt-clip", *elements);
    struct Case {
        const char* container;
        Role role;
        const char* prefix;
        // How many are shown, at the least (a row a few pixels high at an edge may count or not).
        std::size_t shown;
    };
    const Case cases[] = {
        {"Scroll area", Role::button, "Pane button ", 5},  // 160 pixels of buttons 28 apart
        {"List", Role::staticText, "Item ", 10},      // 160 pixels of rows 14 high
        {"Tab bar", Role::radioButton, "Tab ", 6},    // tab 5 cut by the bar's edge to tab 11
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.container);
        auto area = window_->frameOf(c.container);
        ASSERT_TRUE(area);
        auto members = startingWith(*elements, c.role, c.prefix);
        EXPECT_GE(members.size(), c.shown) << "a control shown is lost";
        for (const auto* member : members) EXPECT_TRUE(isWithin(member->frame(), *area)) << textOf(*member);
    }
    // The tab bar's scroll arrows are drawn over the tabs scrolled under them.
    auto arrows = startingWith(*elements, Role::button, "Scroll Left");
    auto right = startingWith(*elements, Role::button, "Scroll Right");
    arrows.insert(arrows.end(), right.begin(), right.end());
    EXPECT_EQ(arrows.size(), 2u);
    for (const auto* tab : startingWith(*elements, Role::radioButton, "Tab "))
        for (const auto* arrow : arrows) {
            auto shared = CGRectIntersection(tab->frame(), arrow->frame());
            EXPECT_FALSE(shared.width() > kTolerance && shared.height() > kTolerance) << textOf(*tab) << " under an arrow";
        }
    EXPECT_NE(findTitled(*elements, Role::button, "Below the boxes"), nullptr);
}

}  // namespace
}  // namespace swisky::desktop
