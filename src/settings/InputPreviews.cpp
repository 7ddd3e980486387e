#include "settings/InputPreviews.h"

#include <optional>

#include "core/AppCore.h"
#include "storedsettings/Settings.h"
#include "input/TheInput.h"

namespace swisky {

namespace {

constexpr double kPositionPreviewSeconds = 1.28;
constexpr double kSliderPreviewSeconds = 0.28;
constexpr double kPresetDelaySeconds = 0.1;
constexpr double kPresetPreviewSeconds = 1.28;

std::shared_ptr<TheInput> theInput() { return AppCore::shared().theInput; }

void hideTheInput() {
    if (auto input = theInput()) input->hide();
}

TimerRef oneShot(double seconds, std::function<void()> action) {
    return RunLoop::main().scheduledTimer(seconds, false, [action = std::move(action)](Timer&) { action(); });
}

std::optional<InputPresetDefaults> valuesOf(InputPreset preset) {
    switch (preset) {
        case InputPreset::swisky: return kSwiskyInputDefaults;
        case InputPreset::spotlight: return kSpotlightInputDefaults;
        case InputPreset::alfred: return kAlfredInputDefaults;
        case InputPreset::invisibleMan: return kInvisibleManInputDefaults;
        case InputPreset::custom: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

TimerRef& positionPreviewTimer() {
    static TimerRef timer;
    return timer;
}

TimerRef& inputPreviewTimer() {
    static TimerRef timer;
    return timer;
}

bool& isApplyingPreset() {
    static bool applying = false;
    return applying;
}

void previewInputPosition() {
    auto input = theInput();
    if (!input) return;
    input->show("", true);
    auto& timer = positionPreviewTimer();
    if (timer) timer->invalidate();
    timer = oneShot(kPositionPreviewSeconds, hideTheInput);
}

void dontFlushTheInputDidChange() {
    if (auto input = theInput()) input->value = std::string();
}

void previewTheInput(const std::string& value, bool reposition) {
    auto input = theInput();
    if (!input) return;
    input->show(value, reposition);
    // A pending hide stays: changes within its time do not postpone it.
    auto& timer = inputPreviewTimer();
    if (!timer || !timer->isValid()) timer = oneShot(kSliderPreviewSeconds, hideTheInput);
    detectInputPreset();
}

void detectInputPreset() {
    isApplyingPreset() = true;
    const InputPresetDefaults current{Settings::inputTextSize().get(), Settings::inputBackgroundOpacity().get(),
                                      Settings::inputCornerRadius().get(), Settings::inputBorderThickness().get()};
    InputPreset detected = InputPreset::custom;
    for (InputPreset preset : {InputPreset::swisky, InputPreset::spotlight, InputPreset::alfred, InputPreset::invisibleMan})
        if (valuesOf(preset) == current) {
            detected = preset;
            break;
        }
    Settings::inputPreset().set(detected);
    oneShot(kSliderPreviewSeconds, [] { isApplyingPreset() = false; });
}

void applyInputPreset(InputPreset preset) {
    if (isApplyingPreset()) return;
    if (auto& timer = inputPreviewTimer()) timer->invalidate();
    isApplyingPreset() = true;
    if (auto values = valuesOf(preset)) {
        Settings::inputTextSize().set(values->textSize);
        Settings::inputBackgroundOpacity().set(values->backgroundOpacity);
        Settings::inputCornerRadius().set(values->cornerRadius);
        Settings::inputBorderThickness().set(values->borderThickness);
    }
    inputPreviewTimer() = oneShot(kPresetDelaySeconds, showPresetPreview);
}

void showPresetPreview() {
    // Cleared whether or not there is an Input to show: a flag left set would keep every later
    // preset choice from writing its values.
    isApplyingPreset() = false;
    auto input = theInput();
    if (!input) return;
    input->value = std::string("HODL, world!");
    input->show("", true);
    oneShot(kPresetPreviewSeconds, hideTheInput);
}

}  // namespace swisky
