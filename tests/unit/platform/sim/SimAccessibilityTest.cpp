#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Accessibility.h"
#include "support/SimTest.h"

namespace swisky {
namespace {

class SimAccessibilityTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        app = sim->addProcess(42, "com.example.editor", "Editor");
        window = app.addWindow({{"AXTitle", "Untitled"}, {"AXPosition", CGPoint{100, 50}}, {"AXSize", CGSize{800, 600}}});
        button = window.addChild({{"AXRole", "AXButton"}, {"AXTitle", "OK"}});
    }

    Value read(const SimNode& node, std::string_view attribute, AXError expected = kAXErrorSuccess) {
        Value value;
        EXPECT_EQ(AXUIElementCopyAttributeValue(node.element(), attribute, value), expected) << attribute;
        return value;
    }

    SimProcess app;
    SimNode window;
    SimNode button;
};

TEST_F(SimAccessibilityTest, AnAttributeAnswersItsStagingWithItsCode) {
    struct Case {
        const char* name;
        std::function<void(SimNode&)> stage;
        AXError code;
        Value value;
    };
    std::vector<Case> cases{
        {"stored value", [](SimNode& n) { n.set("AXValue", 0.5); }, kAXErrorSuccess, 0.5},
        {"never set", [](SimNode&) {}, kAXErrorAttributeUnsupported, {}},
        {"no value", [](SimNode& n) { n.set("AXValue", "x").fail("AXValue", kAXErrorNoValue); }, kAXErrorNoValue, {}},
        {"cannot complete", [](SimNode& n) { n.fail("AXValue", kAXErrorCannotComplete); }, kAXErrorCannotComplete, {}},
        {"code with a value", [](SimNode& n) { n.answer("AXValue", kAXErrorNoValue, "late"); }, kAXErrorNoValue, "late"},
        {"restored after failing", [](SimNode& n) { n.set("AXValue", 7).fail("AXValue", kAXErrorFailure).restore("AXValue"); },
         kAXErrorSuccess, 7},
        {"unset", [](SimNode& n) { n.set("AXValue", 7).unset("AXValue"); }, kAXErrorAttributeUnsupported, {}},
        {"success without a value", [](SimNode& n) { n.set("AXValue", nullptr); }, kAXErrorSuccess, {}},
    };
    for (auto& c : cases) {
        SimNode node = window.addChild({{"AXRole", "AXStaticText"}});
        c.stage(node);
        EXPECT_EQ(read(node, "AXValue", c.code), c.value) << c.name;
    }
}

TEST_F(SimAccessibilityTest, ElementsOfAQuitProcessAreInvalid) {
    app.quit();
    read(window, "AXTitle", kAXErrorInvalidUIElement);
    read(app, "AXFocusedWindow", kAXErrorInvalidUIElement);
    Value values;
    EXPECT_EQ(AXUIElementCopyMultipleAttributeValues(button.element(), {"AXRole"}, 0, values), kAXErrorInvalidUIElement);
    EXPECT_EQ(AXUIElementPerformAction(button.element(), "AXPress"), kAXErrorInvalidUIElement);
    // The reference still carries its pid.
    pid_t pid = -1;
    AXUIElementGetPid(button.element(), pid);
    EXPECT_EQ(pid, 42);
}

TEST_F(SimAccessibilityTest, AnUnknownPidGivesAnElementWhoseReadsFail) {
    auto element = AXUIElementCreateApplication(999);
    ASSERT_TRUE(element);
    Value value;
    EXPECT_EQ(AXUIElementCopyAttributeValue(element, "AXFocusedWindow", value), kAXErrorInvalidUIElement);
    pid_t pid = -1;
    AXUIElementGetPid(element, pid);
    EXPECT_EQ(pid, 999);
    EXPECT_THROW(sim->process(999).set("AXTitle", "x"), std::logic_error) << "no process, no handle";
}

TEST_F(SimAccessibilityTest, MultipleReadHoldsOneSlotPerNameWithPlaceholdersForFailures) {
    button.fail("AXTitle", kAXErrorNoValue).set("AXHelp", nullptr).set("AXPosition", CGPoint{1, 2});
    Value values;
    ASSERT_EQ(AXUIElementCopyMultipleAttributeValues(button.element(), {"AXRole", "AXTitle", "AXHelp", "AXSize", "AXPosition"},
                                                     0, values),
              kAXErrorSuccess);
    ASSERT_TRUE(values.isList());
    EXPECT_THAT(*values.asList(),
                ::testing::ElementsAre(Value("AXButton"), Value(AXErrorPlaceholder{kAXErrorNoValue}),
                                       Value(AXErrorPlaceholder{kAXErrorNoValue}),
                                       Value(AXErrorPlaceholder{kAXErrorAttributeUnsupported}), Value(CGPoint{1, 2})));

    button.failMultiple(kAXErrorCannotComplete);
    EXPECT_EQ(AXUIElementCopyMultipleAttributeValues(button.element(), {"AXRole"}, 0, values), kAXErrorCannotComplete);
    EXPECT_TRUE(values.isNull());
    read(button, "AXRole");  // single reads still answer
}

TEST_F(SimAccessibilityTest, ElementsAreEqualWhenTheyNameTheSameNode) {
    Value children = read(window, "AXChildren");
    ASSERT_TRUE(children.isList());
    auto fromTree = children.asList()->at(0).asElement();
    EXPECT_TRUE(AXUIElementEqual(fromTree, button.element()));
    EXPECT_EQ(fromTree->hash(), button.element()->hash());
    EXPECT_FALSE(AXUIElementEqual(fromTree, window.element()));
    EXPECT_TRUE(AXUIElementEqual(read(app, "AXFocusedWindow").asElement(), window.element()));
    EXPECT_TRUE(AXUIElementEqual(AXUIElementCreateApplication(42), app.element()));
    EXPECT_FALSE(AXUIElementEqual(AXUIElementCreateApplication(7), AXUIElementCreateApplication(8)));

    // Same node id on another desktop is another element.
    auto other = std::make_shared<SimDesktop>();
    auto otherApp = other->addProcess(42, "com.example.editor", "Editor");
    EXPECT_FALSE(AXUIElementEqual(otherApp.element(), app.element()));
}

TEST_F(SimAccessibilityTest, ChildrenKnowTheirParentAndAppearInBothChildLists) {
    EXPECT_TRUE(AXUIElementEqual(read(button, "AXParent").asElement(), window.element()));
    auto visible = read(window, "AXVisibleChildren");
    ASSERT_TRUE(visible.isList());
    EXPECT_EQ(visible.asList()->size(), 1u);
    auto windows = read(app, "AXWindows");
    ASSERT_TRUE(windows.isList());
    EXPECT_EQ(windows.asList()->size(), 1u);
}

TEST_F(SimAccessibilityTest, ParameterizedAttributesAnswerThroughTheirCallback) {
    SimNode text = window.addChild({{"AXRole", "AXTextArea"}});
    text.setParameterized("AXBoundsForRange", [](const Value& parameter, Value& value) {
        auto range = parameter.asRange();
        if (!range) return kAXErrorIllegalArgument;
        value = CGRectMake(10.0 * range->location, 0, 10.0 * range->length, 16);
        return kAXErrorSuccess;
    });
    Value bounds;
    EXPECT_EQ(AXUIElementCopyParameterizedAttributeValue(text.element(), "AXBoundsForRange", CFRange{2, 3}, bounds),
              kAXErrorSuccess);
    EXPECT_EQ(bounds, Value(CGRectMake(20, 0, 30, 16)));
    EXPECT_EQ(AXUIElementCopyParameterizedAttributeValue(button.element(), "AXBoundsForRange", CFRange{0, 1}, bounds),
              kAXErrorParameterizedAttributeUnsupported);
}

TEST_F(SimAccessibilityTest, WritesAreLoggedAndAppliedUnlessStagedOtherwise) {
    app.ignoreWrites("AXEnhancedUserInterface").failWrites("AXManualAccessibility", kAXErrorAttributeUnsupported);
    EXPECT_EQ(AXUIElementSetAttributeValue(app.element(), "AXEnhancedUserInterface", true), kAXErrorSuccess);
    EXPECT_EQ(AXUIElementSetAttributeValue(app.element(), "AXManualAccessibility", true), kAXErrorAttributeUnsupported);
    EXPECT_EQ(AXUIElementSetAttributeValue(button.element(), "AXFocused", true), kAXErrorSuccess);

    read(app, "AXEnhancedUserInterface", kAXErrorAttributeUnsupported);
    read(app, "AXManualAccessibility", kAXErrorAttributeUnsupported);
    EXPECT_EQ(read(button, "AXFocused"), Value(true));

    auto writes = sim->writes();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_TRUE(AXUIElementEqual(writes[0].element, app.element()));
    EXPECT_EQ(writes[0].attribute, "AXEnhancedUserInterface");
    EXPECT_EQ(writes[0].value, Value(true));
    EXPECT_EQ(writes[1].result, kAXErrorAttributeUnsupported);
    EXPECT_EQ(writes[2].attribute, "AXFocused");
}

TEST_F(SimAccessibilityTest, ActionsAreLoggedWithTheirResult) {
    button.failAction("AXShowMenu", kAXErrorActionUnsupported);
    EXPECT_EQ(AXUIElementPerformAction(button.element(), "AXPress"), kAXErrorSuccess);
    EXPECT_EQ(AXUIElementPerformAction(button.element(), "AXShowMenu"), kAXErrorActionUnsupported);
    auto actions = sim->actions();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_TRUE(AXUIElementEqual(actions[0].element, button.element()));
    EXPECT_EQ(actions[0].action, "AXPress");
    EXPECT_EQ(actions[1].result, kAXErrorActionUnsupported);
}

TEST_F(SimAccessibilityTest, SystemWideElementAnswersTheStagedFocus) {
    auto systemWide = AXUIElementCreateSystemWide();
    Value value;
    EXPECT_EQ(AXUIElementCopyAttributeValue(systemWide, "AXFocusedApplication", value), kAXErrorAttributeUnsupported);

    sim->setFocusedApplication(42);
    sim->setFocusedElement(button);
    ASSERT_EQ(AXUIElementCopyAttributeValue(systemWide, "AXFocusedApplication", value), kAXErrorSuccess);
    EXPECT_TRUE(AXUIElementEqual(value.asElement(), app.element()));
    ASSERT_EQ(AXUIElementCopyAttributeValue(systemWide, "AXFocusedUIElement", value), kAXErrorSuccess);
    EXPECT_TRUE(AXUIElementEqual(value.asElement(), button.element()));
    EXPECT_TRUE(AXUIElementEqual(read(app, "AXFocusedUIElement").asElement(), button.element()));

    sim->systemWide().answer("AXFocusedApplication", kAXErrorNoValue, app.element());
    EXPECT_EQ(AXUIElementCopyAttributeValue(systemWide, "AXFocusedApplication", value), kAXErrorNoValue);
    EXPECT_TRUE(AXUIElementEqual(value.asElement(), app.element()));

    pid_t pid = -1;
    EXPECT_NE(AXUIElementGetPid(systemWide, pid), kAXErrorSuccess);
    EXPECT_EQ(pid, -1);
}

TEST_F(SimAccessibilityTest, ElementAtPositionFindsTheDeepestFrameHoldingThePoint) {
    button.setFrame(CGRectMake(120, 60, 80, 20));
    SimNode label = button.addChild({{"AXRole", "AXStaticText"}});
    label.setFrame(CGRectMake(130, 62, 40, 16));
    // A descendant that leads back to the window must not trap the search.
    label.addChild(window);
    sim->setFrontmost(42);

    struct Case {
        CGPoint point;
        SimNode expected;
    };
    for (const auto& c : std::vector<Case>{{{135, 70}, label}, {{190, 70}, button}, {{500, 500}, window}}) {
        AXUIElementRef hit;
        ASSERT_EQ(AXUIElementCopyElementAtPosition(AXUIElementCreateSystemWide(), c.point.x, c.point.y, hit),
                  kAXErrorSuccess);
        EXPECT_TRUE(AXUIElementEqual(hit, c.expected.element())) << c.point.x << "," << c.point.y;
    }
    AXUIElementRef hit;
    EXPECT_EQ(AXUIElementCopyElementAtPosition(AXUIElementCreateSystemWide(), 5, 5, hit), kAXErrorNoValue);
    EXPECT_FALSE(hit);

    sim->setElementAtPosition(button);
    ASSERT_EQ(AXUIElementCopyElementAtPosition(AXUIElementCreateSystemWide(), 5, 5, hit), kAXErrorSuccess);
    EXPECT_TRUE(AXUIElementEqual(hit, button.element()));
    sim->failElementAtPosition(kAXErrorCannotComplete);
    EXPECT_EQ(AXUIElementCopyElementAtPosition(AXUIElementCreateSystemWide(), 135, 70, hit), kAXErrorCannotComplete);
}

TEST_F(SimAccessibilityTest, WindowNumberAnswersOnlyWhenStaged) {
    CGWindowID number = 0;
    EXPECT_NE(_AXUIElementGetWindow(window.element(), number), kAXErrorSuccess);
    window.setWindowNumber(77);
    EXPECT_EQ(_AXUIElementGetWindow(window.element(), number), kAXErrorSuccess);
    EXPECT_EQ(number, 77u);
}

TEST_F(SimAccessibilityTest, TrustChangesOnPromptOnlyWhenStagedTo) {
    sim->setTrusted(false);
    EXPECT_FALSE(AXIsProcessTrustedWithOptions(true));
    EXPECT_EQ(sim->trustPrompts(), 1);
    sim->setPromptGrantsTrust(true);
    EXPECT_TRUE(AXIsProcessTrustedWithOptions(true));
    EXPECT_EQ(sim->trustPrompts(), 2);
    EXPECT_TRUE(AXIsProcessTrusted());
}

}  // namespace
}  // namespace swisky
