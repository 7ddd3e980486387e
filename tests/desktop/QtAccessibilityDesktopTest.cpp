#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QProcess>
#include <QTemporaryDir>

#include "ApplicationProcess.h"
#include "DesktopTestSupport.h"
#include "TargetsScreenshot.h"
#include "accessibility/AttributeReads.h"
#include "platform/Accessibility.h"
#include "foundation/UserDefaults.h"
#include "platform/Workspace.h"

// Qt applications take their own route through the AT-SPI backend (no GetAll, no toolkit cache):
// these tests read, click and press a real Qt Widgets window (tests/desktop/qt_sample_app).
namespace swisky::desktop {
namespace {

using Role = AccessibilityElementRole;

constexpr const char* kWindowTitle = "Swisky Qt Sample";
constexpr auto kStartTime = 20s;
constexpr auto kGatherTime = 10s;
constexpr double kFrameTolerance = 2;

// The Qt sample, started once for the suite with Qt's accessibility bridge forced on.
struct QtSample {
    QTemporaryDir directory;
    QProcess process;
    std::string logPath = directory.filePath("activations.log").toStdString();
    std::string geometryPath = directory.filePath("geometry.txt").toStdString();
    pid_t pid = -1;

    // `scale`: Qt's own scaling of everything it draws (QT_SCALE_FACTOR).
    bool start(const char* scale = "1") {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("QT_SCALE_FACTOR", scale);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(SWISKY_QT_SAMPLE_APP,
                      {QString::fromStdString(logPath), QString::fromStdString(geometryPath)});
        if (!process.waitForStarted(5000)) return false;
        pid = static_cast<pid_t>(process.processId());
        return waitUntil([this] { return frameOf("Save") && isFrontmostOnTheBus(pid); }, kStartTime);
    }

    ~QtSample() { stopProcess(process); }

    bool isRunning() const { return process.state() == QProcess::Running; }

    bool isFrontmost() const {
        auto frontmost = NSWorkspace::frontmostApplication();
        return frontmost && frontmost->processIdentifier == pid;
    }

    AXUIElementRef frontWindow() const {
        return elementAttribute(AXUIElementCreateApplication(pid), "AXFocusedWindow");
    }

    bool activate() {
        if (isFrontmost()) return true;
        return activateWindowOf(pid, std::string("^") + kWindowTitle + "$") &&
               waitUntil([this] { return isFrontmost(); }, kAnswerTime);
    }

    std::optional<CGRect> frameOf(const std::string& label) const {
        return frameInGeometryFile(geometryPath, label);
    }

    std::size_t activationCount() const { return linesOf(logPath).size(); }

    bool waitForNewActivation(const std::string& line, std::size_t since) const {
        return waitForNewLine(logPath, line, since, kAnswerTime);
    }
};

std::optional<std::string> textOf(const AXUIElementRef& element, const char* attribute) {
    return attributeValue(element, attribute).text();
}

// Where the widget's frame and the element's differ, it is only that the element is the widget's
// clickable part (Qt gives a check box its indicator and text, without the space to the right).
enum class Extent { whole, clickablePart };

void expectFrameNear(const AccessibilityElement& element, const CGRect& frame, Extent extent = Extent::whole) {
    EXPECT_NEAR(element.position().x, frame.minX(), kFrameTolerance);
    EXPECT_NEAR(element.position().y, frame.minY(), kFrameTolerance);
    EXPECT_NEAR(element.size().height, frame.height(), kFrameTolerance);
    if (extent == Extent::whole) {
        EXPECT_NEAR(element.size().width, frame.width(), kFrameTolerance);
    } else {
        EXPECT_LE(element.size().width, frame.width() + kFrameTolerance);
        EXPECT_GE(element.size().width, frame.width() / 2);
    }
}

class QtAccessibilityDesktopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sample_ = std::make_unique<QtSample>();
        started_ = sample_->start();
    }
    static void TearDownTestSuite() { sample_.reset(); }

    void SetUp() override {
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
        ASSERT_TRUE(started_) << "the Qt sample did not come up, or never registered on the accessibility bus";
        ASSERT_TRUE(sample().isRunning());
        ASSERT_TRUE(sample().activate());
    }

    static QtSample& sample() { return *sample_; }

    static std::optional<AccessibilityElementSet> gather() { return gatherAllElementsOf(sample().pid, kGatherTime); }

    // The window's elements of a role and title, by walking its children from the front window.
    static AXUIElementRef findInFrontWindow(const std::string& role, const std::string& title) {
        std::vector<AXUIElementRef> found{sample().frontWindow()};
        if (!found.front()) return nullptr;
        for (std::size_t i = 0; i < found.size() && found.size() < 2000; ++i) {
            if (textOf(found[i], "AXRole") == role && textOf(found[i], "AXTitle") == title) return found[i];
            Value children;
            if (AXUIElementCopyAttributeValue(found[i], "AXChildren", children) != kAXErrorSuccess) continue;
            for (const auto& child : *children.asList()) found.push_back(child.asElement());
        }
        return nullptr;
    }

    static inline std::unique_ptr<QtSample> sample_;
    static inline bool started_ = false;
};

TEST_F(QtAccessibilityDesktopTest, GatheringGivesTheControlsWithTheirRolesTitlesAndFrames) {
    auto elements = gather();
    ASSERT_TRUE(elements) << "the gathering never came back";
    SCOPED_TRACE(describe(*elements));
    struct Expected {
        Role role;
        const char* title;  // title or value
        const char* label;  // the sample's name for the control's frame
        Extent extent = Extent::whole;
    };
    const Expected expected[] = {
        {Role::button, "Save", "Save"},
        {Role::checkBox, "Remember Me", "Remember Me", Extent::clickablePart},
        {Role::radioButton, "Light", "Light", Extent::clickablePart},
        {Role::radioButton, "Dark", "Dark", Extent::clickablePart},
        {Role::textField, "Hello Swisky", "Name"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.title);
        const auto* element = findTitled(*elements, e.role, e.title);
        ASSERT_NE(element, nullptr);
        auto frame = sample().frameOf(e.label);
        ASSERT_TRUE(frame);
        expectFrameNear(*element, *frame, e.extent);
    }
    // Qt gives the entry's placeholder where other toolkits give the tooltip.
    const auto* entry = findTitled(*elements, Role::textField, "Hello Swisky");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->placeholder(), "Your name");
    EXPECT_EQ(entry->help(), std::nullopt);

    auto notes = std::find_if(elements->begin(), elements->end(), [](const auto& e) { return e.role() == Role::textArea; });
    ASSERT_NE(notes, elements->end()) << "the notes are a text area";
    expectFrameNear(*notes, *sample().frameOf("Notes"));
    for (const auto& element : *elements) EXPECT_NE(element.role(), Role::window);
}

const AccessibilityElement* findWithTitle(const AccessibilityElementSet& elements, const std::string& title) {
    auto found = std::find_if(elements.begin(), elements.end(), [&](const auto& e) { return e.title() == title; });
    return found == elements.end() ? nullptr : &*found;
}

// Qt gives a push button with a menu the push button's role number; a menu bar's entries are menu
// items, its table cells hold their texts themselves.
TEST_F(QtAccessibilityDesktopTest, MenuButtonsMenuBarEntriesAndCellsHaveTheirOwnRoles) {
    auto elements = gather();
    ASSERT_TRUE(elements) << "the gathering never came back";
    SCOPED_TRACE(describe(*elements));
    saveScreenshotWithTargets("targets-Qt", *elements);

    const auto* save = findTitled(*elements, Role::button, "Save");
    ASSERT_NE(save, nullptr);
    for (const char* menuButton : {"Options", "Tools"}) {
        SCOPED_TRACE(menuButton);
        const auto* element = findWithTitle(*elements, menuButton);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->role(), Role::someOtherShit) << "a menu button is no plain button";
        EXPECT_NE(element->roleDescription(), save->roleDescription());
        expectFrameNear(*element, *sample().frameOf(menuButton));
    }
    // Whichever button is read first, a plain one is never described as a menu button.
    EXPECT_EQ(save->roleDescription().find("menu"), std::string::npos) << save->roleDescription();

    auto menuBar = sample().frameOf("Menu Bar");
    ASSERT_TRUE(menuBar);
    for (const char* entry : {"File", "Edit"}) {
        SCOPED_TRACE(entry);
        const auto* element = findTitled(*elements, Role::menuBarItem, entry);
        ASSERT_NE(element, nullptr);
        EXPECT_NEAR(element->position().y, menuBar->minY(), kFrameTolerance);
        EXPECT_NEAR(element->size().height, menuBar->height(), kFrameTolerance);
    }
    // The closed menus' items are not showing: none of them is a target.
    for (const char* item : {"Open", "Close", "Copy", "Paste"}) EXPECT_EQ(findWithTitle(*elements, item), nullptr) << item;

    auto table = sample().frameOf("Files");
    ASSERT_TRUE(table);
    for (const char* cell : {"alpha.txt", "2048", "gamma.pdf"}) {
        SCOPED_TRACE(cell);
        auto found = std::find_if(elements->begin(), elements->end(), [&](const auto& e) {
            return e.textsWithRole().find(cell) != std::string::npos;
        });
        ASSERT_NE(found, elements->end()) << "a cell's text is searchable";
        auto frame = CGRectMake(found->position().x, found->position().y, found->size().width, found->size().height);
        EXPECT_TRUE(CGRectContainsPoint(*table, {frame.midX(), frame.midY()}));
    }
}

// Reading a Qt application must never take it down (GetAll crashes Qt 6.4), and it keeps answering.
TEST_F(QtAccessibilityDesktopTest, TheApplicationSurvivesGatheringAndStillAnswers) {
    auto first = gather();
    ASSERT_TRUE(first);
    ASSERT_FALSE(first->empty());
    auto second = gather();
    ASSERT_TRUE(second);
    EXPECT_TRUE(sample().isRunning());
    EXPECT_EQ(describe(*second, std::string::npos), describe(*first, std::string::npos));
    auto window = sample().frontWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(textOf(window, "AXTitle"), kWindowTitle);
}

TEST_F(QtAccessibilityDesktopTest, ClickAtTheGatheredFrameOfSaveLands) {
    auto elements = gather();
    ASSERT_TRUE(elements);
    const auto* save = findTitled(*elements, Role::button, "Save");
    ASSERT_NE(save, nullptr);
    auto before = sample().activationCount();
    clickAt(centreOf(*save));
    EXPECT_TRUE(sample().waitForNewActivation("button Save", before));
}

TEST_F(QtAccessibilityDesktopTest, PressLandsOnTheRadioButton) {
    for (const char* radio : {"Dark", "Light"}) {
        SCOPED_TRACE(radio);
        auto element = findInFrontWindow("AXRadioButton", radio);
        ASSERT_TRUE(element);
        auto before = sample().activationCount();
        ASSERT_EQ(AXUIElementPerformAction(element, "AXPress"), kAXErrorSuccess);
        EXPECT_TRUE(sample().waitForNewActivation(std::string("radio ") + radio, before));
        Value value;
        ASSERT_EQ(AXUIElementCopyAttributeValue(element, "AXValue", value), kAXErrorSuccess);
        EXPECT_EQ(value.asInteger(), 1);
    }
    EXPECT_TRUE(sample().isRunning());
}

// Qt 6.4 scaled by a factor of its own reports every frame before the scaling (its geometry file too):
// the Targets, a click at one and the hit test of a radio button's press must still meet the controls
// where the X server shows them.
class ScaledQtDesktopTest : public ::testing::Test {
protected:
    static constexpr double kScale = 1.5;
    static void SetUpTestSuite() {
        scaled_ = std::make_unique<QtSample>();
        started_ = scaled_->start("1.5");
    }
    static void TearDownTestSuite() { scaled_.reset(); }
    void SetUp() override {
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
        ASSERT_TRUE(started_) << "the scaled Qt sample did not come up";
    }
    static inline std::unique_ptr<QtSample> scaled_;
    static inline bool started_ = false;
};

TEST_F(ScaledQtDesktopTest, TargetsClicksAndHitTestsMeetTheScaledControls) {
    auto elements = gatherAllElementsOf(scaled_->pid, kGatherTime);
    ASSERT_TRUE(elements);
    SCOPED_TRACE(describe(*elements));
    const auto* save = findTitled(*elements, Role::button, "Save");
    ASSERT_NE(save, nullptr);
    auto unscaled = scaled_->frameOf("Save");
    ASSERT_TRUE(unscaled);
    const auto drawn = CGRectMake(unscaled->minX() * kScale, unscaled->minY() * kScale, unscaled->width() * kScale,
                                  unscaled->height() * kScale);
    expectFrameNear(*save, drawn);
    auto before = scaled_->activationCount();
    clickAt(centreOf(*save));
    EXPECT_TRUE(scaled_->waitForNewActivation("button Save", before)) << "the click at Save's Target";

    const auto* dark = findTitled(*elements, Role::radioButton, "Dark");
    ASSERT_NE(dark, nullptr);
    auto centre = centreOf(*dark);
    AXUIElementRef hit;
    ASSERT_EQ(AXUIElementCopyElementAtPosition(AXUIElementCreateSystemWide(), static_cast<float>(centre.x),
                                               static_cast<float>(centre.y), hit),
              kAXErrorSuccess);
    EXPECT_EQ(textOf(hit, "AXTitle"), "Dark") << "the hit test at Dark's Target";
}

}  // namespace
}  // namespace swisky::desktop
