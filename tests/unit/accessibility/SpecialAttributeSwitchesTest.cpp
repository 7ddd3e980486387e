#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accessibility/SpecialAttributeSwitches.h"
#include "platform/Accessibility.h"
#include "foundation/ManualRunLoop.h"
#include "support/SimTest.h"

namespace swisky {
namespace {

constexpr pid_t kPid = 4242;
constexpr double kJustBefore = 1e-3;

std::string repeated(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

class SpecialAttributeSwitchesTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        loop = std::make_shared<ManualRunLoop>();
        RunLoop::install(loop);
        app = sim->addProcess(kPid, "com.example.Legacy", "Legacy");
    }
    void TearDown() override { RunLoop::install(nullptr); }

    // Writes of the attribute, all checked to be "true" into the application element.
    int writesOf(const std::string& attribute) const {
        int count = 0;
        for (const auto& write : sim->writes()) {
            if (write.attribute != attribute) continue;
            EXPECT_TRUE(AXUIElementEqual(write.element, AXUIElementCreateApplication(kPid))) << attribute;
            EXPECT_EQ(write.value, Value(true)) << attribute;
            ++count;
        }
        return count;
    }

    std::shared_ptr<ManualRunLoop> loop;
    SimProcess app;
};

struct NeverAnsweredCase {
    const char* name;
    void (*start)(pid_t);
    std::vector<std::string> attributes;
    int writes;         // of each attribute
    double lastTickAt;  // seconds after the start
    std::string output;
};

TEST_F(SpecialAttributeSwitchesTest, ApplicationThatNeverAnswersGetsEveryTryThenTheSwitchEnds) {
    const std::vector<NeverAnsweredCase> cases{
        {"enhanced user interface", enableEnhancedUserInterface, {"AXEnhancedUserInterface"}, 12, 3.36,
         repeated("getting AXEnhanced\nsetting AXEnhanced\n", 12) + "getting AXEnhanced\n"},
        {"manual accessibility", enableManualAccessibility, {"AXManualAccessibility"}, 16, 6.6,
         repeated("setting AXManual\ngetting FocusedWindow\n", 16)},
        {"both", enableBothSpecialAttributes, {"AXEnhancedUserInterface", "AXManualAccessibility"}, 6, 4.4,
         repeated("double special AX Combo for you\n", 6)},
    };
    // The writes land but are never heard; a number is not the Boolean the enhanced switch waits for.
    app.ignoreWrites("AXEnhancedUserInterface").ignoreWrites("AXManualAccessibility");
    app.set("AXEnhancedUserInterface", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim->clearAccessibilityLogs();
        const double start = loop->now();
        testing::internal::CaptureStdout();

        c.start(kPid);
        for (const auto& attribute : c.attributes) EXPECT_EQ(writesOf(attribute), 1);  // the first tick runs at once

        loop->advance(c.lastTickAt - kJustBefore);
        EXPECT_EQ(loop->pendingTimers(), 1);
        loop->advance(2 * kJustBefore);
        EXPECT_EQ(loop->pendingTimers(), 0);
        loop->advance(60);

        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
        for (const auto& attribute : c.attributes) EXPECT_EQ(writesOf(attribute), c.writes);
        EXPECT_NEAR(loop->now() - start, c.lastTickAt + kJustBefore + 60, 1e-9);
    }
}

TEST_F(SpecialAttributeSwitchesTest, EnhancedSwitchThatFindsTheAttributeOnReadsOnceAndWritesNothing) {
    app.set("AXEnhancedUserInterface", true);
    testing::internal::CaptureStdout();
    enableEnhancedUserInterface(kPid);
    EXPECT_EQ(loop->pendingTimers(), 0);
    loop->advance(10);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "getting AXEnhanced\n");
    EXPECT_EQ(writesOf("AXEnhancedUserInterface"), 0);
}

TEST_F(SpecialAttributeSwitchesTest, EnhancedSwitchStopsAtTheTickThatReadsItsWriteBack) {
    testing::internal::CaptureStdout();
    enableEnhancedUserInterface(kPid);  // the write is applied, so the next read answers true
    loop->advance(0.28);
    EXPECT_EQ(loop->pendingTimers(), 0);
    loop->advance(10);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "getting AXEnhanced\nsetting AXEnhanced\ngetting AXEnhanced\n");
    EXPECT_EQ(writesOf("AXEnhancedUserInterface"), 1);
}

TEST_F(SpecialAttributeSwitchesTest, ManualSwitchStopsOnAReadableFocusedWindowBeforeTheCallReturns) {
    struct Case {
        const char* name;
        Value focusedWindow;
    };
    // Only the result code counts, not the value.
    const std::vector<Case> cases{{"a window", app.addNode({{"AXRole", "AXWindow"}}).element()},
                                  {"success without a value", Value{}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim->clearAccessibilityLogs();
        app.answer("AXFocusedWindow", kAXErrorSuccess, c.focusedWindow);
        testing::internal::CaptureStdout();
        enableManualAccessibility(kPid);
        EXPECT_EQ(loop->pendingTimers(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "setting AXManual\ngetting FocusedWindow\n");
        EXPECT_EQ(writesOf("AXManualAccessibility"), 1);
    }
}

TEST_F(SpecialAttributeSwitchesTest, BothSwitchAsksTheApplicationNotTheSystemWideElement) {
    sim->systemWide().set("AXFocusedUIElement", app.addNode().element());
    testing::internal::CaptureStdout();
    enableBothSpecialAttributes(kPid);
    loop->advance(0.88);
    EXPECT_EQ(writesOf("AXManualAccessibility"), 2);
    EXPECT_EQ(loop->pendingTimers(), 1);

    app.set("AXFocusedUIElement", app.addNode().element());
    loop->advance(0.88);
    EXPECT_EQ(loop->pendingTimers(), 0);
    loop->advance(10);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), repeated("double special AX Combo for you\n", 3));
    EXPECT_EQ(writesOf("AXEnhancedUserInterface"), 3);
    EXPECT_EQ(writesOf("AXManualAccessibility"), 3);
}

TEST_F(SpecialAttributeSwitchesTest, QuickActivationsRunSideBySideEachWithItsOwnCounter) {
    testing::internal::CaptureStdout();
    enableManualAccessibility(kPid);
    loop->advance(0.1);
    enableManualAccessibility(kPid);
    enableManualAccessibility(kPid);
    EXPECT_EQ(loop->pendingTimers(), 3);
    EXPECT_EQ(writesOf("AXManualAccessibility"), 3);

    loop->advance(6.6 - 0.1 - kJustBefore);  // just before the first switch's last tick
    EXPECT_EQ(loop->pendingTimers(), 3);
    loop->advance(2 * kJustBefore);
    EXPECT_EQ(loop->pendingTimers(), 2);
    loop->advance(0.1);
    EXPECT_EQ(loop->pendingTimers(), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(writesOf("AXManualAccessibility"), 48);
}

TEST_F(SpecialAttributeSwitchesTest, QuitApplicationIsWrittenToUntilTheLimit) {
    app.quit();
    testing::internal::CaptureStdout();
    enableEnhancedUserInterface(kPid);
    loop->advance(10);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(writesOf("AXEnhancedUserInterface"), 12);
    EXPECT_EQ(loop->pendingTimers(), 0);
}

}  // namespace
}  // namespace swisky
