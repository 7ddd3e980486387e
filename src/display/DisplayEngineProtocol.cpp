#include "display/DisplayEngineProtocol.h"

#include <algorithm>
#include <functional>

#include "display/DisplayAccessibilityReads.h"
#include "platform/Events.h"
#include "platform/Workspace.h"

namespace swisky {

namespace {

using namespace displayReads;

// The held answer, else a freshly computed one, which is held only when present.
template <class Record, class Compute, class Store>
std::optional<Record> cachedOrComputed(std::optional<Record> held, Compute compute, Store store) {
    if (held) return held;
    std::optional<Record> computed = compute();
    if (computed) store(computed);
    return computed;
}

std::optional<Screen> firstWhere(const std::vector<Screen>& screens, const std::function<bool(const Screen&)>& test) {
    auto it = std::find_if(screens.begin(), screens.end(), test);
    if (it == screens.end()) return std::nullopt;
    return *it;
}

bool holds(const Screen& screen, CGPoint point) { return NSMouseInRect(point, screen.frame, false); }

struct Corners {
    CGPoint topLeft, topRight, bottomLeft, bottomRight;
};

Corners cornersOf(const FocusedWindow& window) {
    double right = window.minX + window.width;
    double bottom = window.maxY - window.height;
    return {{window.minX, window.maxY}, {right, window.maxY}, {window.minX, bottom}, {right, bottom}};
}

}  // namespace

std::vector<Screen> DisplayEngineProtocol::screens() const {
    std::vector<Screen> result;
    for (const auto& screen : NSScreen::screens()) result.emplace_back(screen);
    return result;
}

std::optional<Screen> DisplayEngineProtocol::firstScreen() const {
    auto all = screens();
    if (all.empty()) return std::nullopt;
    return all.front();
}

std::optional<Screen> DisplayEngineProtocol::mainScreen() const {
    auto main = NSScreen::mainScreen();
    if (!main) return std::nullopt;
    return Screen(*main);
}

bool DisplayEngineProtocol::screensHaveSeparateSpaces() const { return NSScreen::screensHaveSeparateSpaces(); }

FocusedMouse DisplayEngineProtocol::focusedMouse() {
    auto mouse = cachedOrComputed<FocusedMouse>(
        cachedFocusedMouse(),
        [] {
            CGPoint location = NSEventMouseLocation();
            return FocusedMouse{location.x, location.y};
        },
        [this](auto value) { setCachedFocusedMouse(value); });
    return *mouse;
}

std::optional<FocusedCaret> DisplayEngineProtocol::focusedCaret() const {
    auto element = systemWideFocusedElement();
    if (!element) return std::nullopt;
    auto bounds = selectedTextBounds(element);
    if (!bounds) return std::nullopt;
    auto all = NSScreen::screens();
    if (all.empty()) return std::nullopt;
    double height = all.front().frame.size.height;
    return FocusedCaret{bounds->minX(), height - bounds->minY()};
}

std::optional<FocusedInput> DisplayEngineProtocol::focusedInput() {
    return cachedOrComputed<FocusedInput>(
        cachedFocusedInput(),
        [this]() -> std::optional<FocusedInput> {
            auto first = firstScreen();
            if (!first) return std::nullopt;
            return focusedInputRead(first->height);
        },
        [this](auto value) { setCachedFocusedInput(value); });
}

std::optional<FocusedWindow> DisplayEngineProtocol::windowRecord(const AXUIElementRef& window) const {
    if (!window) return std::nullopt;
    auto first = firstScreen();
    if (!first) return std::nullopt;
    return windowRecordRead(window, first->height, [&] { return windowNumber(window); });
}

std::optional<FocusedWindow> DisplayEngineProtocol::focusedWindow() {
    return cachedOrComputed<FocusedWindow>(
        cachedFocusedWindow(), [this] { return windowRecord(focusedApplicationWindow()); },
        [this](auto value) { setCachedFocusedWindow(value); });
}

std::optional<FocusedWindow> DisplayEngineProtocol::mainWindow() {
    return cachedOrComputed<FocusedWindow>(
        cachedMainWindow(), [this] { return windowRecord(frontmostApplicationMainWindow()); },
        [this](auto value) { setCachedMainWindow(value); });
}

std::optional<Screen> DisplayEngineProtocol::screenContainingPoint(CGPoint point) {
    return cachedOrComputed<Screen>(
        cachedScreenContainingPoint(),
        [&]() -> std::optional<Screen> {
            auto all = screens();
            if (all.size() < 2) return firstScreen();
            return firstWhere(all, [&](const Screen& screen) { return holds(screen, point); });
        },
        [this](auto value) { setCachedScreenContainingPoint(value); });
}

std::optional<Screen> DisplayEngineProtocol::screenOfWindow(const std::optional<FocusedWindow>& window) {
    return cachedOrComputed<Screen>(
        cachedScreenOfWindow(),
        [&]() -> std::optional<Screen> {
            if (screens().size() < 2 || !window) return firstScreen();
            return screenByCorners(*window);
        },
        [this](auto value) { setCachedScreenOfWindow(value); });
}

std::optional<Screen> DisplayEngineProtocol::screenByCorners(const FocusedWindow& window) const {
    const auto all = screens();
    const Corners corners = cornersOf(window);
    auto firstHolding = [&](CGPoint corner) {
        return firstWhere(all, [&](const Screen& screen) { return holds(screen, corner); });
    };

    if (!screensHaveSeparateSpaces()) {
        for (CGPoint corner : {corners.topLeft, corners.topRight, corners.bottomLeft, corners.bottomRight})
            if (auto screen = firstHolding(corner)) return screen;
        return mainScreen();
    }

    // With separate spaces a window shows on one screen only: one whose top edge spans two
    // screens is taken to be on the main screen.
    auto spanning = firstWhere(all, [&](const Screen& screen) {
        return (holds(screen, corners.topLeft) && holds(screen, corners.topRight)) ||
               CGRectEqualToRect(screen.frame, window.frame);
    });
    if (spanning) return spanning;
    if (auto topLeftScreen = firstHolding(corners.topLeft)) {
        if (firstHolding(corners.topRight)) return mainScreen();
        return topLeftScreen;
    }
    if (auto topRightScreen = firstHolding(corners.topRight)) return topRightScreen;
    return mainScreen();
}

void DisplayEngineProtocol::forgetFocusedObjects() {
    setCachedFocusedMouse(std::nullopt);
    setCachedFocusedInput(std::nullopt);
    setCachedFocusedWindow(std::nullopt);
    setCachedMainWindow(std::nullopt);
    setCachedScreenContainingPoint(std::nullopt);
    setCachedScreenOfWindow(std::nullopt);
}

std::optional<CGPoint> DisplayEngineProtocol::targetOrigin(const AccessibilityElement& element,
                                                           CGPoint canvasOrigin) const {
    auto first = firstScreen();
    if (!first) return std::nullopt;
    CGPoint position = element.position();
    return CGPoint{position.x - canvasOrigin.x,
                   first->height - canvasOrigin.y - (position.y + element.size().height)};
}

}  // namespace swisky
