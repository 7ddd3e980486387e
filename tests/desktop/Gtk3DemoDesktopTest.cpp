#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include <QStandardPaths>

#include "ApplicationProcess.h"
#include "DesktopTestSupport.h"
#include "TargetsScreenshot.h"
#include "engine/PointerActions.h"
#include "foundation/UserDefaults.h"
#include "platform/linux/AtspiAccessibility.h"

// GTK 3's demo at a size that cuts a row of its list of demos: GTK reports the rows below the list's
// visible edge as showing, with frames that reach past the list and the window, and each row as a
// nameless cell around the named one. In the desktop-apps session, with the other real applications.
namespace swisky::desktop {
namespace {

using Role = AccessibilityElementRole;

constexpr const char* kProgram = "gtk3-demo";
constexpr auto kStartTime = 30s;
constexpr auto kGatherTime = 15s;

class Demo {
public:
    static bool isInstalled() { return !QStandardPaths::findExecutable(kProgram).isEmpty(); }
    pid_t pid() const { return process_.pid(); }
    bool isRunning() const { return process_.isRunning(); }
    bool start() { return process_.start(kProgram, {}, {}); }

private:
    ApplicationProcess process_;
};

// The list of demos, read live: the outline inside the window.
std::optional<CGRect> listFrame(pid_t pid) {
    AtspiAccessibility ax;
    Value window;
    if (ax.copyAttributeValue(ax.applicationElement(pid), "AXFocusedWindow", window) != kAXErrorSuccess) return {};
    std::vector<AXUIElementRef> elements{window.asElement()};
    for (std::size_t i = 0; i < elements.size() && elements.size() < 3000; ++i) {
        Value role, frame, children;
        if (ax.copyAttributeValue(elements[i], "AXRole", role) == kAXErrorSuccess && role.text() == "AXOutline" &&
            ax.copyAttributeValue(elements[i], "AXFrame", frame) == kAXErrorSuccess)
            return *frame.asRect();
        if (role.text() == "AXOutline") continue;
        if (ax.copyAttributeValue(elements[i], "AXVisibleChildren", children) != kAXErrorSuccess) continue;
        for (const auto& child : *children.asList()) elements.push_back(child.asElement());
    }
    return {};
}

class Gtk3DemoDesktopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!Demo::isInstalled()) return;
        demo_ = std::make_unique<Demo>();
        started_ = demo_->start() && waitUntil([] { return isFrontmostOnTheBus(demo_->pid()); }, kStartTime) &&
                   runTool("xdotool", {"getactivewindow", "windowsize", "1560", "960", "windowmove", "10", "10"}) &&
                   waitUntil([] {
                       auto frame = activeXWindowFrame();
                       return frame && frame->size.height == 960 && frame->origin.y == 10;
                   }, 10s);
    }
    static void TearDownTestSuite() { demo_.reset(); }

    void SetUp() override {
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
        if (!Demo::isInstalled()) GTEST_SKIP() << kProgram << " is not installed";
        ASSERT_TRUE(started_) << kProgram << " did not come up at 1560 x 960 in time";
        ASSERT_TRUE(demo_->isRunning());
    }

    static std::optional<AccessibilityElementSet> gather() { return gatherAllElementsOf(demo_->pid(), kGatherTime); }

    static inline std::unique_ptr<Demo> demo_;
    static inline bool started_ = false;
};

// A Target covers only what is shown of its element: every click point lies inside the window, a
// row's inside the list, and the row the list's bottom edge cuts is clicked on its shown part.
TEST_F(Gtk3DemoDesktopTest, EveryTargetLiesInsideWhatItsWindowAndListShow) {
    // The list settles its rows a moment after the window's new size.
    std::optional<AccessibilityElementSet> elements;
    ASSERT_TRUE(waitUntil([&] { return (elements = gather()) && findTitled(*elements, Role::someOtherShit, "Size Groups"); },
                          10s));
    SCOPED_TRACE(describe(*elements));
    saveScreenshotWithTargets("targets-gtk3-demo-cut-list", *elements);
    auto window = activeXWindowFrame();
    auto list = listFrame(demo_->pid());
    ASSERT_TRUE(window);
    ASSERT_TRUE(list);
    ASSERT_LT(list->maxY(), window->maxY());

    for (const auto& element : *elements) {
        SCOPED_TRACE(element.title().value_or("(untitled)"));
        auto point = clickPoint(element);
        EXPECT_TRUE(CGRectContainsPoint(*window, point)) << "click point outside the window";
        if (element.roleDescription() == "table cell") {
            EXPECT_TRUE(CGRectContainsPoint(*list, point)) << "a row's click point outside the list";
            auto frame = element.frame();
            EXPECT_LE(frame.maxY(), list->maxY());
            EXPECT_LE(frame.maxX(), list->maxX());
        }
    }
}

// Each row is one Target, on its named cell: not a second time as the nameless cell around it.
TEST_F(Gtk3DemoDesktopTest, EachRowOfTheListIsGatheredOnce) {
    auto elements = gather();
    ASSERT_TRUE(elements);
    SCOPED_TRACE(describe(*elements));
    std::map<std::string, int> rows;
    for (const auto& element : *elements)
        if (element.roleDescription() == "table cell") ++rows[element.title().value_or("")];
    EXPECT_EQ(rows.count(""), 0u) << "a nameless cell";
    EXPECT_GE(rows.size(), 30u);
    for (const auto& [title, count] : rows) EXPECT_EQ(count, 1) << title;
}

}  // namespace
}  // namespace swisky::desktop
