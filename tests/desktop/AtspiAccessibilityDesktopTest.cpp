#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include "DesktopTestSupport.h"
#include "accessibility/AXEngine2.h"
#include "platform/Platform.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/atspi/AtspiElement.h"
#include "platform/linux/atspi/AtspiTrustWatcher.h"

namespace swisky::desktop {
namespace {

const std::vector<std::string>& kRecordAttributes = AXEngine2::elementRecordAttributes();

std::optional<std::string> textOf(AccessibilityBackend& ax, const AXUIElementRef& element, const char* attribute) {
    Value value;
    if (ax.copyAttributeValue(element, attribute, value) != kAXErrorSuccess) return std::nullopt;
    return value.text();
}

class AtspiDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app().activate());
        ASSERT_TRUE(waitUntil([&] { return frontWindow(ax) != nullptr; }, 10s)) << "the sample is not on the bus";
    }

    SampleApp& app() { return SampleApp::shared(); }

    AXUIElementRef frontWindow(AccessibilityBackend& backend) {
        Value window;
        if (backend.copyAttributeValue(backend.applicationElement(app().pid()), "AXFocusedWindow", window) !=
            kAXErrorSuccess)
            return nullptr;
        return window.asElement();
    }

    // Every element under the window, in pre-order (bounded, like any walk of another application).
    std::vector<AXUIElementRef> descendants(AccessibilityBackend& backend, const AXUIElementRef& root) {
        std::vector<AXUIElementRef> found{root};
        for (std::size_t i = 0; i < found.size() && found.size() < 2000; ++i) {
            Value children;
            if (backend.copyAttributeValue(found[i], "AXVisibleChildren", children) != kAXErrorSuccess) continue;
            for (const auto& child : *children.asList()) found.push_back(child.asElement());
        }
        return found;
    }

    AXUIElementRef findControl(const std::string& role, const std::optional<std::string>& title) {
        for (const auto& element : descendants(ax, frontWindow(ax))) {
            if (textOf(ax, element, "AXRole") != role) continue;
            if (!title || textOf(ax, element, "AXTitle") == title) return element;
        }
        return nullptr;
    }

    void expectSnapshotMatchesLiveReads();

    AtspiAccessibility ax;
};

TEST_F(AtspiDesktopTest, FocusedApplicationAndItsFrontWindowAreTheSample) {
    auto systemWide = ax.systemWideElement();
    Value focused;
    ASSERT_EQ(ax.copyAttributeValue(systemWide, "AXFocusedApplication", focused), kAXErrorSuccess);
    pid_t pid = -1;
    ASSERT_EQ(ax.pidOf(focused.asElement(), pid), kAXErrorSuccess);
    EXPECT_EQ(pid, app().pid());

    auto window = frontWindow(ax);
    ASSERT_TRUE(window);
    EXPECT_EQ(textOf(ax, window, "AXRole"), "AXWindow");
    EXPECT_EQ(textOf(ax, window, "AXTitle"), "Swisky Sample");
    Value main, windows;
    ASSERT_EQ(ax.copyAttributeValue(focused.asElement(), "AXMainWindow", main), kAXErrorSuccess);
    EXPECT_TRUE(AXUIElementEqual(main.asElement(), window));
    ASSERT_EQ(ax.copyAttributeValue(focused.asElement(), "AXWindows", windows), kAXErrorSuccess);
    ASSERT_EQ(windows.asList()->size(), 1u);
    EXPECT_TRUE(AXUIElementEqual(windows.asList()->front().asElement(), window));

    Value parent;
    ASSERT_EQ(ax.copyAttributeValue(window, "AXParent", parent), kAXErrorSuccess);
    EXPECT_TRUE(AXUIElementEqual(parent.asElement(), focused.asElement()));

    Value element, elementFocused;
    EXPECT_EQ(ax.copyAttributeValue(systemWide, "AXFocusedUIElement", element), kAXErrorSuccess);
    ASSERT_EQ(ax.copyAttributeValue(element.asElement(), "AXFocused", elementFocused), kAXErrorSuccess);
    EXPECT_EQ(elementFocused.asBool(), true);
}

TEST_F(AtspiDesktopTest, MenuBarIsTheWindowsMenuBarWithItsMenus) {
    Value bar, items;
    ASSERT_EQ(ax.copyAttributeValue(ax.applicationElement(app().pid()), "AXMenuBar", bar), kAXErrorSuccess);
    EXPECT_EQ(textOf(ax, bar.asElement(), "AXRole"), "AXMenuBar");
    ASSERT_EQ(ax.copyAttributeValue(bar.asElement(), "AXChildren", items), kAXErrorSuccess);
    std::vector<std::string> titles;
    for (const auto& item : *items.asList()) {
        EXPECT_EQ(textOf(ax, item.asElement(), "AXRole"), "AXMenuBarItem");
        titles.push_back(textOf(ax, item.asElement(), "AXTitle").value_or("?"));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"File", "Edit"}));
}

TEST_F(AtspiDesktopTest, AttributesWithoutCounterpartAnswerUnsupported) {
    auto application = ax.applicationElement(app().pid());
    auto window = frontWindow(ax);
    auto button = findControl("AXButton", "Save");
    ASSERT_TRUE(button);
    struct Case {
        AXUIElementRef element;
        const char* attribute;
    };
    for (const auto& [element, attribute] : std::vector<Case>{{application, "AXExtrasMenuBar"},
                                                              {application, "AXEnhancedUserInterface"},
                                                              {button, "AXSubrole"},
                                                              {button, "AXDescription"},
                                                              {button, "AXChildrenInNavigationOrder"},
                                                              {button, "AXValue"},
                                                              {button, "AXVisibleRows"},
                                                              {window, "AXSubrole"}}) {
        Value value;
        EXPECT_EQ(ax.copyAttributeValue(element, attribute, value), kAXErrorAttributeUnsupported) << attribute;
    }
    EXPECT_EQ(ax.setAttributeValue(application, "AXManualAccessibility", true), kAXErrorAttributeUnsupported);
}

struct ControlCase {
    std::string label;  // the sample's name for the control, for its frame
    std::string role;
    std::optional<std::string> title;
    std::optional<std::string> value;
    std::optional<std::string> url;
};

TEST_F(AtspiDesktopTest, ControlsHaveTheRolesValuesAndFramesOfTheirWidgets) {
    const std::vector<ControlCase> cases{
        {"Save", "AXButton", "Save", std::nullopt, std::nullopt},
        {"Swisky Website", "AXLink", "Swisky Website", std::nullopt, "https://swisky.invalid/"},
        {"Remember Me", "AXCheckBox", "Remember Me", "0", std::nullopt},
        {"Small", "AXRadioButton", "Small", "1", std::nullopt},
        {"Medium", "AXRadioButton", "Medium", "0", std::nullopt},
        {"Name", "AXTextField", std::nullopt, "Hello Swisky", std::nullopt},
        {"Notes", "AXTextArea", std::nullopt, "First line of notes\nSecond line\nThird line", std::nullopt},
        {"Files", "AXTable", std::nullopt, std::nullopt, std::nullopt},
        {"File", "AXMenuBarItem", "File", std::nullopt, std::nullopt},
    };
    for (const auto& control : cases) {
        SCOPED_TRACE(control.label);
        auto element = findControl(control.role, control.title);
        ASSERT_TRUE(element);
        ValueList record;
        ASSERT_EQ(ax.copyMultipleAttributeValues(element, kRecordAttributes, record), kAXErrorSuccess);
        ASSERT_EQ(record.size(), kRecordAttributes.size());
        EXPECT_EQ(record[0].text(), control.role);
        EXPECT_TRUE(record[1].isText() && !record[1].asText()->empty());
        if (control.value) {
            auto value = record[8].text();
            if (auto number = record[8].asInteger()) value = std::to_string(*number);
            EXPECT_EQ(value, control.value);
        }
        if (control.url) {
            ASSERT_TRUE(record[11].isURL());
            EXPECT_EQ(record[11].asURL()->absoluteString, control.url);
        }
        auto expected = app().frameOf(control.label);
        ASSERT_TRUE(expected);
        auto position = record[6].asPoint();
        auto size = record[7].asSize();
        ASSERT_TRUE(position && size);
        EXPECT_NEAR(position->x, expected->origin.x, 1);
        EXPECT_NEAR(position->y, expected->origin.y, 1);
        EXPECT_NEAR(size->width, expected->size.width, 1);
        EXPECT_NEAR(size->height, expected->size.height, 1);
    }
}

TEST_F(AtspiDesktopTest, SnapshotAnswersEveryReadAsLiveCallsDo) {
    // Gathered from GTK's object cache, and level by level as for toolkits without one.
    for (bool toolkitCache : {true, false}) {
        SCOPED_TRACE(toolkitCache ? "from the toolkit's cache" : "level by level");
        ax.dropSnapshots();
        ax.setToolkitCacheEnabled(toolkitCache);
        expectSnapshotMatchesLiveReads();
    }
}

void AtspiDesktopTest::expectSnapshotMatchesLiveReads() {
    AtspiAccessibility live;
    live.setSnapshotsEnabled(false);
    auto elements = descendants(ax, frontWindow(ax));
    ASSERT_GT(elements.size(), 20u);
    std::vector<std::string> attributes = kRecordAttributes;
    attributes.insert(attributes.end(), {"AXParent", "AXChildren", "AXVisibleChildren", "AXVisibleRows", "AXRows"});
    for (const auto& element : elements) {
        ValueList fromSnapshot, fromLive;
        ASSERT_EQ(ax.copyMultipleAttributeValues(element, attributes, fromSnapshot), kAXErrorSuccess);
        ASSERT_EQ(live.copyMultipleAttributeValues(element, attributes, fromLive), kAXErrorSuccess);
        for (std::size_t i = 0; i < attributes.size(); ++i) {
            EXPECT_EQ(fromSnapshot[i], fromLive[i])
                << attributes[i] << " of a " << textOf(live, element, "AXRole").value_or("?") << " "
                << describeKind(fromSnapshot[i]) << " vs " << describeKind(fromLive[i]);
        }
    }
}

// The gathering runs its sources on several threads at once: they share one snapshot, gathered once.
TEST_F(AtspiDesktopTest, ConcurrentReadersGetTheSameAnswers) {
    auto elements = descendants(ax, frontWindow(ax));
    std::vector<ValueList> expected;
    for (const auto& element : elements) {
        ValueList values;
        ASSERT_EQ(ax.copyMultipleAttributeValues(element, kRecordAttributes, values), kAXErrorSuccess);
        expected.push_back(values);
    }
    ax.dropSnapshots();
    auto window = frontWindow(ax);
    ax.dropSnapshots();
    std::vector<std::vector<ValueList>> results(4);
    std::vector<std::thread> readers;
    for (auto& result : results) {
        readers.emplace_back([&] {
            Value children;
            ax.copyAttributeValue(window, "AXChildren", children);  // all start by gathering the window
            for (const auto& element : elements) {
                ValueList values;
                ax.copyMultipleAttributeValues(element, kRecordAttributes, values);
                result.push_back(values);
            }
        });
    }
    for (auto& reader : readers) reader.join();
    for (const auto& result : results) EXPECT_EQ(result, expected);
}

TEST_F(AtspiDesktopTest, PressLandsOnTheRadioButton) {
    for (const char* radio : {"Medium", "Small"}) {
        auto element = findControl("AXRadioButton", radio);
        ASSERT_TRUE(element);
        auto before = app().activations().size();
        ASSERT_EQ(ax.performAction(element, "AXPress"), kAXErrorSuccess);
        EXPECT_TRUE(app().waitForNewActivation(std::string("radio ") + radio, before));
        // The press drops the snapshot: the new state is read, not the remembered one.
        Value value;
        ASSERT_EQ(ax.copyAttributeValue(element, "AXValue", value), kAXErrorSuccess);
        EXPECT_EQ(value.asInteger(), 1);
    }
    EXPECT_EQ(ax.performAction(findControl("AXRadioButton", "Small"), "AXShowMenu"), kAXErrorActionUnsupported);
}

TEST_F(AtspiDesktopTest, CaretBoundsLieInsideTheEntry) {
    auto entry = findControl("AXTextField", std::nullopt);
    ASSERT_TRUE(entry);
    Value range, bounds;
    ASSERT_EQ(ax.copyAttributeValue(entry, "AXSelectedTextRange", range), kAXErrorSuccess);
    ASSERT_TRUE(range.isRange());
    ASSERT_EQ(ax.copyParameterizedAttributeValue(entry, "AXBoundsForRange", range, bounds), kAXErrorSuccess);
    auto caret = bounds.asRect();
    auto frame = app().frameOf("Name");
    ASSERT_TRUE(caret && frame);
    EXPECT_GT(caret->size.height, 0);
    EXPECT_TRUE(CGRectContainsPoint(*frame, {caret->origin.x, caret->midY()}));
    Value word;
    ASSERT_EQ(ax.copyParameterizedAttributeValue(entry, "AXBoundsForRange", CFRange{0, 5}, word), kAXErrorSuccess);
    EXPECT_GT(word.asRect()->size.width, 0);
    EXPECT_EQ(ax.copyParameterizedAttributeValue(entry, "AXStringForRange", range, word),
              kAXErrorParameterizedAttributeUnsupported);
}

TEST_F(AtspiDesktopTest, ElementAtAPositionIsTheControlThere) {
    auto frame = app().frameOf("Open");
    ASSERT_TRUE(frame);
    AXUIElementRef hit;
    ASSERT_EQ(ax.elementAtPosition(ax.systemWideElement(), static_cast<float>(frame->midX()),
                                   static_cast<float>(frame->midY()), hit),
              kAXErrorSuccess);
    EXPECT_EQ(textOf(ax, hit, "AXRole"), "AXButton");
    EXPECT_EQ(textOf(ax, hit, "AXTitle"), "Open");
}

TEST_F(AtspiDesktopTest, WindowNumberIsTheSamplesWindowInTheWindowList) {
    CGWindowID number = 0;
    ASSERT_EQ(ax.windowOf(findControl("AXButton", "Save"), number), kAXErrorSuccess);
    auto list = Platform::current().windowServer().windowList();
    ASSERT_TRUE(list);
    bool listed = false;
    for (const auto& info : *list) {
        if (info.valueForKey("kCGWindowNumber").asInteger() == number) {
            listed = true;
            EXPECT_EQ(info.valueForKey("kCGWindowOwnerPID").asInteger(), app().pid());
        }
    }
    EXPECT_TRUE(listed);
    Value fullScreen;
    ASSERT_EQ(ax.copyAttributeValue(frontWindow(ax), "AXFullScreen", fullScreen), kAXErrorSuccess);
    EXPECT_EQ(fullScreen.asBool(), false);
}

TEST_F(AtspiDesktopTest, VanishedObjectsAnswerErrorCodes) {
    auto windowElement = frontWindow(ax);  // held: the backend's element lives as long as the reference
    auto window = atspiElementOf(windowElement);
    ASSERT_TRUE(window);
    auto gone = AtspiElement::make({window->ref().bus, "/org/a11y/atspi/accessible/987654"});
    auto noApplication = AtspiElement::make({":1.99999", "/org/a11y/atspi/accessible/1"});
    for (const auto& element : {gone, noApplication}) {
        Value value;
        ValueList values;
        EXPECT_NE(ax.copyAttributeValue(element, "AXRole", value), kAXErrorSuccess);
        auto error = ax.copyMultipleAttributeValues(element, kRecordAttributes, values);
        if (error == kAXErrorSuccess) {
            for (const auto& slot : values) EXPECT_TRUE(slot.isError());
        }
        EXPECT_NE(ax.performAction(element, "AXPress"), kAXErrorSuccess);
    }
    pid_t pid = -1;
    EXPECT_EQ(ax.pidOf(noApplication, pid), kAXErrorInvalidUIElement);
}

// A stopped application must cost one short timeout, not one per element.
TEST_F(AtspiDesktopTest, StoppedApplicationFailsFastInsteadOfHanging) {
    auto elements = descendants(ax, frontWindow(ax));
    ASSERT_GT(elements.size(), 20u);
    ax.dropSnapshots();
    AtspiAccessibility fresh;
    ASSERT_EQ(::kill(app().pid(), SIGSTOP), 0);
    auto start = std::chrono::steady_clock::now();
    int failed = 0;
    for (const auto& element : elements) {
        ValueList values;
        auto error = fresh.copyMultipleAttributeValues(element, kRecordAttributes, values);
        if (error != kAXErrorSuccess || values[0].isError()) ++failed;
    }
    Value window;
    auto windowError = fresh.copyAttributeValue(fresh.applicationElement(app().pid()), "AXFocusedWindow", window);
    auto elapsed = std::chrono::steady_clock::now() - start;
    ::kill(app().pid(), SIGCONT);

    EXPECT_EQ(failed, static_cast<int>(elements.size()));
    EXPECT_NE(windowError, kAXErrorSuccess);
    EXPECT_LT(elapsed, std::chrono::seconds(3)) << "each of " << elements.size() << " elements waited";
}

TEST_F(AtspiDesktopTest, TrustFollowsTheDesktopSwitchAndItsChangesAreAnnounced) {
    EXPECT_TRUE(ax.isProcessTrusted());
    int changes = 0;
    ax.setTrustChangeHandler([&] { ++changes; });
    ASSERT_TRUE(AtspiTrustWatcher::isEnabled());
    // Off and on again: the sample stays registered (GTK registers regardless of the switch).
    QDBusMessage off = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                                                      "Set");
    off << QString("org.a11y.Status") << QString("IsEnabled") << QVariant::fromValue(QDBusVariant(false));
    QDBusConnection::sessionBus().call(off);
    EXPECT_TRUE(waitUntil([&] { return changes >= 1; }, 5s));
    EXPECT_FALSE(ax.isProcessTrusted());
    ax.promptForTrust();
    EXPECT_TRUE(waitUntil([&] { return changes >= 2; }, 5s));
    EXPECT_TRUE(ax.isProcessTrusted());
}

}  // namespace
}  // namespace swisky::desktop
