#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <stdexcept>

#include "platform/Accessibility.h"
#include "platform/WindowList.h"
#include "platform/Workspace.h"
#include "support/SimTest.h"

namespace swisky {
namespace {

class SimFixtureTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        sim->loadFixture(QStringLiteral(SWISKY_FIXTURES_DIR "/EditorDesktop.json"));
    }

    static Value read(const AXUIElementRef& element, std::string_view attribute, AXError expected = kAXErrorSuccess) {
        Value value;
        EXPECT_EQ(AXUIElementCopyAttributeValue(element, attribute, value), expected) << attribute;
        return value;
    }

    static AXUIElementRef child(const AXUIElementRef& element, std::size_t index) {
        auto children = read(element, "AXChildren");
        return children.isList() && index < children.asList()->size() ? children.asList()->at(index).asElement() : nullptr;
    }

    AXUIElementRef window() { return read(AXUIElementCreateApplication(101), "AXFocusedWindow").asElement(); }
};

TEST_F(SimFixtureTest, LoadsProcessesFocusAndScreens) {
    ASSERT_EQ(NSWorkspace::runningApplications().size(), 2u);
    EXPECT_EQ(NSWorkspace::frontmostApplication()->localizedName, "Editor");
    EXPECT_EQ(NSWorkspace::menuBarOwningApplication()->processIdentifier, 101);
    ASSERT_EQ(NSScreen::screens().size(), 2u);
    EXPECT_EQ(NSScreen::mainScreen()->visibleFrame, CGRectMake(0, 0, 1440, 875));

    auto systemWide = AXUIElementCreateSystemWide();
    pid_t pid = -1;
    AXUIElementGetPid(read(systemWide, "AXFocusedApplication").asElement(), pid);
    EXPECT_EQ(pid, 101);
    auto focused = read(systemWide, "AXFocusedUIElement").asElement();
    EXPECT_EQ(read(focused, "AXRole"), Value("AXTextArea"));
    EXPECT_EQ(read(focused, "AXSelectedTextRange"), Value(CFRange{5, 0}));
    EXPECT_EQ(read(read(focused, "AXParent").asElement(), "AXRole"), Value("AXScrollArea"));
}

TEST_F(SimFixtureTest, BuildsTheWindowTreeWithTypedAndFailingAttributes) {
    auto main = window();
    ASSERT_TRUE(main);
    EXPECT_EQ(read(main, "AXRole"), Value("AXWindow"));
    EXPECT_EQ(read(main, "AXSize"), Value(CGSize{800, 600}));
    CGWindowID number = 0;
    EXPECT_EQ(_AXUIElementGetWindow(main, number), kAXErrorSuccess);
    EXPECT_EQ(number, 12u);

    auto button = child(main, 0);
    read(button, "AXTitle", kAXErrorNoValue);
    EXPECT_EQ(read(button, "AXDescription"), Value("Save"));

    auto table = child(main, 2);
    read(table, "AXVisibleRows", kAXErrorNoValue);
    auto rows = read(table, "AXRows");
    ASSERT_TRUE(rows.isList());
    ASSERT_EQ(rows.asList()->size(), 1u);
    EXPECT_TRUE(AXUIElementEqual(rows.asList()->front().asElement(), child(table, 0)));
    EXPECT_TRUE(read(child(table, 0), "AXValue").isInteger());

    auto loop = child(main, 3);
    Value values;
    EXPECT_EQ(AXUIElementCopyMultipleAttributeValues(loop, {"AXRole"}, 0, values), kAXErrorCannotComplete);
    auto back = read(loop, "AXChildrenInNavigationOrder");
    ASSERT_TRUE(back.isList());
    EXPECT_TRUE(AXUIElementEqual(back.asList()->front().asElement(), main)) << "a descendant leads back to the window";

    auto link = child(main, 4);
    EXPECT_EQ(read(link, "AXURL"), Value(URL{"https://example.com/"}));
    EXPECT_TRUE(read(link, "AXValue").isDouble());
}

TEST_F(SimFixtureTest, LoadsBarsAndTheWindowList) {
    auto menuBar = read(AXUIElementCreateApplication(101), "AXMenuBar").asElement();
    EXPECT_EQ(read(menuBar, "AXChildren").asList()->size(), 2u);
    auto extras = read(AXUIElementCreateApplication(202), "AXExtrasMenuBar").asElement();
    EXPECT_EQ(read(child(extras, 0), "AXTitle"), Value("12:00"));

    auto list = CGWindowListCopyWindowInfo(17, 0);
    ASSERT_TRUE(list);
    auto status = filteredArrayUsingPredicate(*list, "kCGWindowLayer = 25");
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].valueForKey(kCGWindowOwnerName).text(), "Clock");
}

TEST(SimFixtureFaults, MalformedFixturesThrowWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    std::vector<Case> cases{
        {R"({"processes": [)", "fixture: "},
        {R"([1, 2])", "top level"},
        {R"({"processes": [{"name": "No pid"}]})", "pid"},
        {R"({"processes": [{"pid": 1, "windows": [{"AXPosition": {"point": [1, 2, 3]}}]}]})", "a point needs 2"},
        {R"({"processes": [{"pid": 1, "windows": [{"AXTitle": {"colour": "red"}}]}]})", "unknown value kind colour"},
        {R"({"processes": [{"pid": 1, "windows": [{"AXParent": {"ref": "nowhere"}}]}]})", "no node named nowhere"},
        {R"({"processes": [{"pid": 1, "windows": [{"id": "w"}, {"id": "w"}]}]})", "two nodes named w"},
        {R"({"processes": [{"pid": 1, "windows": [{"AXRange": {"range": [1e300, 1]}}]}]})", "a range needs whole"},
        {R"({"processes": [{"pid": 1, "windows": [{"AXRange": {"range": [0, 2.5]}}]}]})", "a range needs whole"},
    };
    for (const auto& c : cases) {
        SimDesktop desktop;
        try {
            desktop.loadFixtureJson(QByteArray(c.json));
            ADD_FAILURE() << "no fault for " << c.json;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
    SimDesktop desktop;
    EXPECT_THROW(desktop.loadFixture(QStringLiteral("/nonexistent/fixture.json")), std::runtime_error);
}

}  // namespace
}  // namespace swisky
