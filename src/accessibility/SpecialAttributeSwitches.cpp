#include "accessibility/SpecialAttributeSwitches.h"

#include <cstdio>
#include <memory>

#include "platform/Accessibility.h"

namespace swisky {

namespace {

constexpr int kEnhancedUserInterfaceWrites = 12;
constexpr int kManualAccessibilityWrites = 16;
constexpr int kBothAttributesRounds = 6;

void printProgress(const char* line) { std::printf("%s\n", line); }

void switchOn(const AXUIElementRef& application, std::string_view attribute) {
    AXUIElementSetAttributeValue(application, attribute, Value(true));
}

// Only the code counts: some applications answer success with no value.
bool reads(const AXUIElementRef& application, std::string_view attribute) {
    Value value;
    return AXUIElementCopyAttributeValue(application, attribute, value) == kAXErrorSuccess;
}

void enhancedUserInterfaceTick(Timer& timer, const AXUIElementRef& application, int& tries) {
    printProgress("getting AXEnhanced");
    Value enhanced;
    AXUIElementCopyAttributeValue(application, "AXEnhancedUserInterface", enhanced);
    if (enhanced.isBool() && *enhanced.asBool()) {
        timer.invalidate();
        return;
    }
    if (tries == kEnhancedUserInterfaceWrites) {
        timer.invalidate();
        return;
    }
    printProgress("setting AXEnhanced");
    switchOn(application, "AXEnhancedUserInterface");
    ++tries;
}

void manualAccessibilityTick(Timer& timer, const AXUIElementRef& application, int& tries) {
    printProgress("setting AXManual");
    switchOn(application, "AXManualAccessibility");
    ++tries;
    printProgress("getting FocusedWindow");
    if (reads(application, "AXFocusedWindow") || tries == kManualAccessibilityWrites) timer.invalidate();
}

void bothSpecialAttributesTick(Timer& timer, const AXUIElementRef& application, int& tries) {
    printProgress("double special AX Combo for you");
    switchOn(application, "AXEnhancedUserInterface");
    switchOn(application, "AXManualAccessibility");
    ++tries;
    if (reads(application, "AXFocusedUIElement") || tries == kBothAttributesRounds) timer.invalidate();
}

}  // namespace

void scheduleSpecialAttributeTimer(pid_t pid, double interval, SpecialAttributeTick tick) {
    AXUIElementRef application = AXUIElementCreateApplication(pid);
    // Shared, not captured by value: the run loop may copy the block between ticks.
    auto tries = std::make_shared<int>(0);
    TimerRef switchTimer = RunLoop::main().scheduledTimer(
        interval, true, [application, tries, tick = std::move(tick)](Timer& timer) { tick(timer, application, *tries); });
    switchTimer->fire();
}

void enableEnhancedUserInterface(pid_t pid) { scheduleSpecialAttributeTimer(pid, 0.28, enhancedUserInterfaceTick); }

void enableManualAccessibility(pid_t pid) { scheduleSpecialAttributeTimer(pid, 0.44, manualAccessibilityTick); }

void enableBothSpecialAttributes(pid_t pid) { scheduleSpecialAttributeTimer(pid, 0.88, bothSpecialAttributesTick); }

}  // namespace swisky
