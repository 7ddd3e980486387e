#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>

#include "accessibility/AXEngine2.h"
#include "platform/Accessibility.h"
#include "platform/Platform.h"

namespace swisky {
namespace {

using Role = AccessibilityElementRole;

// A node whose attributes are values or error codes, and that counts the requests it answers.
struct FakeNode : AXUIElement {
    std::map<std::string, Value, std::less<>> attributes;
    std::map<std::string, AXError, std::less<>> failures;
    AXError multipleRequestError = kAXErrorSuccess;

    bool sameElement(const AXUIElement& other) const override { return this == &other; }
    std::size_t hash() const override { return std::hash<const void*>{}(this); }
};

class FakeAccessibility : public AccessibilityBackend {
public:
    std::atomic<int> multipleRequests = 0;
    std::atomic<int> singleRequests = 0;

    bool isProcessTrusted() override { return true; }
    void promptForTrust() override {}
    AXUIElementRef systemWideElement() override { return nullptr; }
    AXUIElementRef applicationElement(pid_t) override { return nullptr; }

    AXError copyAttributeValue(const AXUIElementRef& element, std::string_view attribute, Value& value) override {
        ++singleRequests;
        return read(element, attribute, value);
    }
    AXError copyMultipleAttributeValues(const AXUIElementRef& element, const std::vector<std::string>& attributes,
                                        ValueList& values) override {
        ++multipleRequests;
        auto& node = static_cast<const FakeNode&>(*element);
        if (node.multipleRequestError != kAXErrorSuccess) return node.multipleRequestError;
        for (const auto& attribute : attributes) {
            Value value;
            AXError error = read(element, attribute, value);
            values.push_back(error == kAXErrorSuccess ? value : Value(AXErrorPlaceholder{error}));
        }
        return kAXErrorSuccess;
    }
    AXError copyParameterizedAttributeValue(const AXUIElementRef&, std::string_view, const Value&, Value&) override {
        return kAXErrorAttributeUnsupported;
    }
    AXError setAttributeValue(const AXUIElementRef&, std::string_view, const Value&) override { return kAXErrorFailure; }
    AXError performAction(const AXUIElementRef&, std::string_view) override { return kAXErrorFailure; }
    AXError elementAtPosition(const AXUIElementRef&, float, float, AXUIElementRef&) override { return kAXErrorFailure; }
    AXError pidOf(const AXUIElementRef&, pid_t&) override { return kAXErrorFailure; }
    AXError windowOf(const AXUIElementRef&, CGWindowID&) override { return kAXErrorFailure; }

private:
    static AXError read(const AXUIElementRef& element, std::string_view attribute, Value& value) {
        auto& node = static_cast<const FakeNode&>(*element);
        if (auto failure = node.failures.find(attribute); failure != node.failures.end()) return failure->second;
        auto it = node.attributes.find(attribute);
        if (it == node.attributes.end()) return kAXErrorNoValue;
        value = it->second;
        return kAXErrorSuccess;
    }
};

class AXEngine2ElementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        accessibility = std::make_shared<FakeAccessibility>();
        Platform::install({.accessibility = accessibility});
    }

    std::shared_ptr<FakeNode> node(std::map<std::string, Value, std::less<>> attributes) {
        auto made = std::make_shared<FakeNode>();
        made->attributes = std::move(attributes);
        return made;
    }

    std::shared_ptr<FakeAccessibility> accessibility;
    AXEngine2 engine;
};

TEST_F(AXEngine2ElementsTest, ReadsEveryFieldFromOneRequest) {
    auto button = node({{"AXRole", "AXButton"},
                        {"AXRoleDescription", "button"},
                        {"AXSubrole", "AXCloseButton"},
                        {"AXDescription", "close"},
                        {"AXTitle", "Close"},
                        {"AXHelp", "Closes the window"},
                        {"AXPosition", CGPoint{12.5, 40}},
                        {"AXSize", CGSize{16, 17}},
                        {"AXValue", "v"},
                        {"AXValueDescription", "vd"},
                        {"AXPlaceholderValue", "ph"},
                        {"AXURL", URL{"https://example.org/"}},
                        {"AXIdentifier", "_XCUI:CloseWindow"}});
    auto element = engine.accessibilityElementFromAXUIElement(button);
    ASSERT_TRUE(element);
    EXPECT_EQ(accessibility->multipleRequests, 1);
    EXPECT_EQ(accessibility->singleRequests, 0);
    EXPECT_EQ(element->role(), Role::button);
    EXPECT_EQ(element->roleDescription(), "button");
    EXPECT_EQ(element->subrole(), "AXCloseButton");
    EXPECT_EQ(element->label(), "close");
    EXPECT_EQ(element->title(), "Close");
    EXPECT_EQ(element->help(), "Closes the window");
    EXPECT_EQ(element->position(), (CGPoint{12.5, 40}));
    EXPECT_EQ(element->size(), (CGSize{16, 17}));
    EXPECT_EQ(element->value(), "v");
    EXPECT_EQ(element->valueDescription(), "vd");
    EXPECT_EQ(element->placeholder(), "ph");
    EXPECT_EQ(element->url(), URL{"https://example.org/"});
    EXPECT_EQ(element->identifier(), "_XCUI:CloseWindow");
}

TEST_F(AXEngine2ElementsTest, UnknownMissingOrNonTextRolesAreSomeOtherShit) {
    for (auto role : {Value("AXCell"), Value(), Value(42), Value("axbutton")}) {
        auto made = role.isNull() ? node({}) : node({{"AXRole", role}});
        auto element = engine.accessibilityElementFromAXUIElement(made);
        ASSERT_TRUE(element);
        EXPECT_EQ(element->role(), Role::someOtherShit) << describeKind(role);
    }
}

TEST_F(AXEngine2ElementsTest, FailedRequestGivesNoRecordAndFailedSlotsGiveEmptyFields) {
    auto broken = node({{"AXRole", "AXButton"}});
    broken->multipleRequestError = kAXErrorCannotComplete;
    EXPECT_EQ(engine.accessibilityElementFromAXUIElement(broken), std::nullopt);
    EXPECT_EQ(engine.accessibilityElementFromAXUIElement(nullptr), std::nullopt);

    auto failing = node({});
    for (auto attribute : {"AXRole", "AXRoleDescription", "AXSubrole", "AXDescription", "AXTitle", "AXHelp",
                           "AXPosition", "AXSize", "AXValue", "AXValueDescription", "AXPlaceholderValue", "AXURL",
                           "AXIdentifier"})
        failing->failures[attribute] = kAXErrorAttributeUnsupported;
    auto element = engine.accessibilityElementFromAXUIElement(failing);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->role(), Role::someOtherShit);
    EXPECT_EQ(element->roleDescription(), "");
    EXPECT_FALSE(element->title() || element->label() || element->value() || element->url() || element->identifier());
    EXPECT_EQ(element->position(), (CGPoint{}));
    EXPECT_EQ(element->size(), (CGSize{}));
}

TEST_F(AXEngine2ElementsTest, FieldsOfTheWrongKindAreAbsent) {
    auto odd = node({{"AXRoleDescription", 3}, {"AXTitle", CGPoint{1, 2}}, {"AXURL", "https://example.org"},
                     {"AXPosition", CGSize{1, 2}}, {"AXSize", "big"}});
    auto element = engine.accessibilityElementFromAXUIElement(odd);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->roleDescription(), "");
    EXPECT_EQ(element->title(), std::nullopt);
    EXPECT_EQ(element->url(), std::nullopt);  // a text is no URL value
    EXPECT_EQ(element->position(), (CGPoint{}));
    EXPECT_EQ(element->size(), (CGSize{}));
}

TEST_F(AXEngine2ElementsTest, ValueTakesTextsAndWholeNumbersOnly) {
    struct Case {
        Value stored;
        std::optional<std::string> expected;
    };
    for (const auto& [stored, expected] : std::vector<Case>{{1, "1"},
                                                           {-3, "-3"},
                                                           {2.0, "2"},
                                                           {0.5, std::nullopt},
                                                           {"50 %", "50 %"},
                                                           {CGPoint{1, 1}, std::nullopt}}) {
        auto element = engine.accessibilityElementFromAXUIElement(node({{"AXValue", stored}}));
        ASSERT_TRUE(element);
        EXPECT_EQ(element->value(), expected) << describeKind(stored);
    }
}

TEST_F(AXEngine2ElementsTest, TextAreaInsideScrollAreaTakesTheScrollAreasFrame) {
    auto scrollArea = node({{"AXRole", "AXScrollArea"}, {"AXPosition", CGPoint{100, 200}}, {"AXSize", CGSize{300, 400}}});
    auto group = node({{"AXRole", "AXGroup"}, {"AXPosition", CGPoint{100, 200}}, {"AXSize", CGSize{300, 400}}});
    auto textAreaIn = [&](Value parent) {
        return node({{"AXRole", "AXTextArea"},
                     {"AXPosition", CGPoint{110, 210}},
                     {"AXSize", CGSize{280, 2000}},
                     {"AXParent", parent}});
    };

    auto scrolled = engine.accessibilityElementFromAXUIElement(textAreaIn(AXUIElementRef(scrollArea)));
    ASSERT_TRUE(scrolled);
    EXPECT_EQ(scrolled->position(), (CGPoint{100, 200}));
    EXPECT_EQ(scrolled->size(), (CGSize{300, 400}));
    EXPECT_EQ(accessibility->multipleRequests, 2);  // the element, then the parent's frame
    EXPECT_EQ(accessibility->singleRequests, 2);    // the parent, then its role

    for (auto parent : {Value(AXUIElementRef(group)), Value("not an element"), Value()}) {
        auto own = engine.accessibilityElementFromAXUIElement(textAreaIn(parent));
        ASSERT_TRUE(own);
        EXPECT_EQ(own->position(), (CGPoint{110, 210})) << describeKind(parent);
        EXPECT_EQ(own->size(), (CGSize{280, 2000}));
    }

    // A text field in a scroll area keeps its own frame: only text areas look at their parent.
    auto field = node({{"AXRole", "AXTextField"}, {"AXPosition", CGPoint{1, 2}}, {"AXParent", AXUIElementRef(scrollArea)}});
    EXPECT_EQ(engine.accessibilityElementFromAXUIElement(field)->position(), (CGPoint{1, 2}));
}

TEST_F(AXEngine2ElementsTest, RoleAndFrameReaders) {
    EXPECT_EQ(engine.axRoleOf(nullptr), std::nullopt);
    EXPECT_EQ(engine.axRoleOf(node({})), std::nullopt);
    EXPECT_EQ(engine.axRoleOf(node({{"AXRole", 7}})), std::nullopt);
    EXPECT_EQ(engine.axRoleOf(node({{"AXRole", "AXSlider"}})), Role::someOtherShit);
    EXPECT_EQ(engine.axRoleOf(node({{"AXRole", "AXLink"}})), Role::link);

    EXPECT_EQ(engine.axFrameOf(nullptr), std::nullopt);
    auto broken = node({{"AXPosition", CGPoint{1, 2}}});
    broken->multipleRequestError = kAXErrorInvalidUIElement;
    EXPECT_EQ(engine.axFrameOf(broken), std::nullopt);
    EXPECT_EQ(engine.axFrameOf(node({{"AXPosition", CGPoint{1, 2}}})), CGRectMake(1, 2, 0, 0));
    EXPECT_EQ(engine.axFrameOf(node({{"AXPosition", CGPoint{1, 2}}, {"AXSize", CGSize{3, 4}}})), CGRectMake(1, 2, 3, 4));
}

}  // namespace
}  // namespace swisky
