#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include <QStandardPaths>

#include "ApplicationProcess.h"
#include "DesktopTestSupport.h"
#include "TargetsScreenshot.h"
#include "foundation/UserDefaults.h"
#include "platform/linux/AtspiAccessibility.h"

// GTK 4's widget factory: GTK 4.8 marks only its windows SHOWING and reports frames relative to the
// window. In the desktop-apps session, with the other heavy applications.
namespace swisky::desktop {
namespace {

using Role = AccessibilityElementRole;

constexpr const char* kProgram = "gtk4-widget-factory";
constexpr auto kStartTime = 60s;
constexpr auto kGatherTime = 15s;

class WidgetFactory {
public:
    static bool isInstalled() { return !QStandardPaths::findExecutable(kProgram).isEmpty(); }
    pid_t pid() const { return process_.pid(); }
    bool isRunning() const { return process_.isRunning(); }

    // With software GL on Xvfb its animations keep the main loop busy for good, and GTK registers
    // with the accessibility registry from an idle callback that then never runs.
    bool start() { return process_.start(kProgram, {}, {{"GSK_RENDERER", "cairo"}}); }

private:
    ApplicationProcess process_;
};

std::vector<const AccessibilityElement*> checkButtons(const AccessibilityElementSet& elements) {
    std::vector<const AccessibilityElement*> found;
    for (const auto& element : elements)
        if (element.role() == Role::checkBox && element.title() == "checkbutton") found.push_back(&element);
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->position().y < b->position().y; });
    return found;
}

class Gtk4DesktopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!WidgetFactory::isInstalled()) return;
        factory_ = std::make_unique<WidgetFactory>();
        started_ = factory_->start() && waitUntil([] { return isFrontmostOnTheBus(factory_->pid()); }, kStartTime);
    }
    static void TearDownTestSuite() { factory_.reset(); }

    void SetUp() override {
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
        if (!WidgetFactory::isInstalled()) GTEST_SKIP() << kProgram << " is not installed";
        ASSERT_TRUE(started_) << kProgram << " did not come up on the accessibility bus in time";
        ASSERT_TRUE(factory_->isRunning());
    }

    static std::optional<AccessibilityElementSet> gather() { return gatherAllElementsOf(factory_->pid(), kGatherTime); }

    static inline std::unique_ptr<WidgetFactory> factory_;
    static inline bool started_ = false;
};

// The first page's controls are there, on the screen and inside the window; a click at the second
// check button's gathered frame (the rows are 30 pixels apart) checks that one.
TEST_F(Gtk4DesktopTest, ControlsAreGatheredWhereTheyAreDrawn) {
    auto elements = gather();
    ASSERT_TRUE(elements);
    SCOPED_TRACE(describe(*elements));
    saveScreenshotWithTargets("targets-GTK4-widget-factory", *elements);
    auto checks = checkButtons(*elements);
    ASSERT_GE(checks.size(), 4u);
    // GTK reports them relative to its window, whose top left the X server has elsewhere.
    auto window = activeXWindowFrame();
    ASSERT_TRUE(window);
    EXPECT_GT(window->minY(), 0);
    for (const auto* check : checks) {
        EXPECT_GT(check->position().x, window->minX());
        EXPECT_GT(check->position().y, window->minY() + 40) << "below the header bar";
    }

    const auto* second = checks[1];
    ASSERT_EQ(second->value().value_or(""), "0") << "the second check button starts unchecked";
    auto target = centreOf(*second);
    clickAt(target);
    EXPECT_TRUE(waitUntil(
        [&] {
            auto again = gather();
            if (!again) return false;
            for (const auto* check : checkButtons(*again))
                if (CGRectContainsPoint(CGRectMake(check->position().x, check->position().y, check->size().width,
                                                   check->size().height),
                                        target))
                    return check->value().value_or("") == "1";
            return false;
        },
        10s))
        << "the click did not check the second check button";
}

// The video's controls (play, time, position, volume) lie in a revealer over the picture, undrawn until
// the pointer moves over the video, and GTK marks them visible all the same: no Target over the black
// video. The pointer stays away from it.
TEST_F(Gtk4DesktopTest, TheVideosHiddenControlsAreNoTargets) {
    runTool("xdotool", {"mousemove", "5", "995"});
    auto elements = gather();
    ASSERT_TRUE(elements);
    SCOPED_TRACE(describe(*elements));
    // The video: the picture one row high, as wide as the text styles' frame below it.
    auto video = std::find_if(elements->begin(), elements->end(), [](const auto& e) {
        return e.roleDescription() == "image" && e.size().width > 200 && e.size().height < 100;
    });
    ASSERT_NE(video, elements->end());
    for (const auto& element : *elements) {
        if (&element == &*video || element.roleDescription() == "image") continue;
        EXPECT_FALSE(CGRectContainsPoint(video->frame(), centreOf(element)))
            << element.roleDescription() << " " << element.title().value_or("") << " over the video";
    }
}

// The texts are the ones drawn: an entry's placeholder and typed text, a tab's label (GTK names tabs "Tab" and keeps
// the mnemonic's underscore in "Page _1"), one Target per check button (not one more on its label),
// no class names such as "GtkEntry" standing in for missing names, and no check button described as
// a switch.
TEST_F(Gtk4DesktopTest, TargetsCarryTheTextsDrawnOnceEach) {
    auto elements = gather();
    ASSERT_TRUE(elements);
    SCOPED_TRACE(describe(*elements));
    auto withText = [&](const std::string& text) {
        return std::count_if(elements->begin(), elements->end(), [&](const AccessibilityElement& element) {
            return element.title() == text || element.value() == text || element.placeholder() == text;
        });
    };
    EXPECT_EQ(withText("Click icon to change mode"), 1);
    EXPECT_EQ(withText("Page 1"), 1) << "the stack switcher's first button, named without its underscore";
    EXPECT_EQ(withText("Sunset"), 1) << "the notebook's tab, not also its label";
    EXPECT_EQ(withText("checkbutton"), static_cast<long>(checkButtons(*elements).size()));
    for (const auto& element : *elements)
        EXPECT_EQ(element.textsWithRole().find("Gtk"), std::string::npos) << element.textsWithRole();
    // Check buttons and switches share a role number; each keeps its own description.
    for (const auto* check : checkButtons(*elements)) EXPECT_NE(check->roleDescription(), "switch");
    // GTK 4.8's entries answer a text asked "to the end" with nothing.
    EXPECT_TRUE(std::any_of(elements->begin(), elements->end(),
                            [](const AccessibilityElement& e) { return e.role() == Role::textField && e.value() == "entry"; }))
        << "an entry's typed text";
    // Its editable combo boxes hold their entry in a box of their own.
    EXPECT_TRUE(std::any_of(elements->begin(), elements->end(),
                            [](const AccessibilityElement& e) { return e.role() == Role::comboBox && e.value() == "comboboxentry"; }))
        << "an editable combo box's text";
    // Buttons named only by their class draw their text in labels a box or two down.
    auto buttonEndingWith = [&](const std::string& end) {
        return std::any_of(elements->begin(), elements->end(), [&](const AccessibilityElement& e) {
            return e.role() == Role::button && e.title().value_or("").ends_with(end);
        });
    };
    EXPECT_TRUE(buttonEndingWith(" 12")) << "the font button shows the font's name and size";
    EXPECT_TRUE(buttonEndingWith("Nick")) << "the tree view's column title";
}

// Reads outside a gathering (the inspector, the focused element, a press at a point) are live calls,
// in GTK's window-relative system: they come out where the gathering puts the same controls. A hit
// test at a control's gathered centre asks GTK at the right place: what it finds there (GTK 4.8
// often stops at the control's container) holds that point.
TEST_F(Gtk4DesktopTest, LiveReadsAndHitTestsAgreeWithTheGatheredFrames) {
    AtspiAccessibility gathering, live;
    live.setSnapshotsEnabled(false);
    Value window;
    ASSERT_EQ(gathering.copyAttributeValue(gathering.applicationElement(factory_->pid()), "AXFocusedWindow", window),
              kAXErrorSuccess);
    std::vector<AXUIElementRef> elements{window.asElement()};
    for (std::size_t i = 0; i < elements.size() && elements.size() < 400; ++i) {
        Value children;
        if (gathering.copyAttributeValue(elements[i], "AXVisibleChildren", children) != kAXErrorSuccess) continue;
        for (const auto& child : *children.asList()) elements.push_back(child.asElement());
    }
    Value windowFrame;
    ASSERT_EQ(live.copyAttributeValue(window.asElement(), "AXFrame", windowFrame), kAXErrorSuccess);
    int checked = 0, hitsInside = 0;
    for (const auto& element : elements) {
        Value role, gathered, read;
        if (gathering.copyAttributeValue(element, "AXRole", role) != kAXErrorSuccess || role.text() != "AXCheckBox")
            continue;
        ASSERT_EQ(gathering.copyAttributeValue(element, "AXFrame", gathered), kAXErrorSuccess);
        ASSERT_EQ(live.copyAttributeValue(element, "AXFrame", read), kAXErrorSuccess);
        auto frame = *gathered.asRect();
        EXPECT_EQ(frame, *read.asRect()) << "check box " << checked;

        CGPoint centre{frame.midX(), frame.midY()};
        AXUIElementRef hit;
        ASSERT_EQ(live.elementAtPosition(live.systemWideElement(), static_cast<float>(centre.x),
                                         static_cast<float>(centre.y), hit),
                  kAXErrorSuccess);
        Value hitFrame;
        ASSERT_EQ(live.copyAttributeValue(hit, "AXFrame", hitFrame), kAXErrorSuccess);
        EXPECT_TRUE(CGRectContainsPoint(*hitFrame.asRect(), centre)) << "check box " << checked;
        if (*hitFrame.asRect() != *windowFrame.asRect()) ++hitsInside;
        ++checked;
    }
    EXPECT_GE(checked, 4);
    EXPECT_GE(hitsInside, 2) << "every hit test stopped at the window";
    // The window itself, read live, is where the X server has it, not at the screen's origin.
    auto xWindow = activeXWindowFrame();
    ASSERT_TRUE(xWindow);
    EXPECT_GE(windowFrame.asRect()->minY(), xWindow->minY());
}

}  // namespace
}  // namespace swisky::desktop
