#include "input/LocalMonitorController.h"

#include <memory>
#include <vector>

#include "core/AppCore.h"
#include "core/OpenSettingsWindow.h"
#include "storedsettings/Settings.h"
#include "engine/ElementCopies.h"
#include "engine/PointerActions.h"
#include "engine/SwiskyEngine.h"
#include "input/KeyCombinationAdaptor.h"
#include "input/Preloading.h"
#include "input/TheInput.h"
#include "platform/Workspace.h"

namespace swisky {

namespace {

// What a row does after its action.
enum class Then { stays, tail };

struct KeyRow {
    std::vector<KeyCombination> keys;
    // Answers false when the key is to go on after all (copying not allowed).
    std::function<bool(SwiskyEngineProtocol&, const TheInput&)> action;
    Then then;
};

constexpr KeyModifiers kNone{};
constexpr KeyModifiers kControl{.control = true};
constexpr KeyModifiers kOption{.option = true};
constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kCommand{.command = true};
constexpr KeyModifiers kShiftCommand{.shift = true, .command = true};
constexpr KeyModifiers kControlCommand{.control = true, .command = true};
constexpr KeyModifiers kOptionCommand{.option = true, .command = true};
constexpr KeyModifiers kControlOptionCommand{.control = true, .option = true, .command = true};

KeyCombination key(LayoutKey layoutKey, KeyModifiers modifiers = kNone) { return KeyCombination(layoutKey, modifiers); }

bool isEmpty(const TheInput& theInput) { return theInput.value.get().empty(); }

// Acts on the engine and always handles the key.
template <class F>
std::function<bool(SwiskyEngineProtocol&, const TheInput&)> always(F act) {
    return [act](SwiskyEngineProtocol& engine, const TheInput& theInput) {
        act(engine, theInput);
        return true;
    };
}

// The pointer's place in the top-left coordinates of synthesised events, flipped with the first
// screen's height as clicks at the pointer are.
void doubleClickAtPointer(SwiskyEngineProtocol& engine) {
    auto mouse = engine.displayEngine().focusedMouse();
    if (!engine.displayEngine().screenContainingPoint({mouse.minX, mouse.maxY})) return;
    auto screens = NSScreen::screens();
    if (screens.empty()) return;
    postDoubleClick(MouseButton::left, {mouse.minX, screens.front().frame.height() - mouse.maxY});
}

bool copyIfAllowed(SwiskyEngineProtocol& engine, const TheInput& theInput,
                   void (*copy)(const AccessibilityElement& element)) {
    if (!Settings::allowCopyingOfTextAndMetadata()) return false;
    if (!isEmpty(theInput) && engine.primaryTarget()) copy(engine.primaryTarget()->element);
    return true;
}

const std::vector<KeyRow>& keyTable() {
    using L = LayoutKey;
    static const std::vector<KeyRow> rows = {
        {{key(L::downArrow), key(L::tab), key(L::n, kControl)},
         always([](auto& e, auto&) { e.selectNextTarget(); }), Then::stays},
        {{key(L::upArrow), key(L::tab, kShift), key(L::p, kControl)},
         always([](auto& e, auto&) { e.selectPreviousTarget(); }), Then::stays},
        {{key(L::downArrow, kCommand), key(L::end)}, always([](auto& e, auto&) { e.selectLastTarget(); }), Then::stays},
        {{key(L::upArrow, kCommand), key(L::home)}, always([](auto& e, auto&) { e.selectFirstTarget(); }), Then::stays},
        {{key(L::downArrow, kControl), key(L::pageDown)},
         always([](auto& e, auto&) { e.jumpForwardHalfway(); }), Then::stays},
        {{key(L::upArrow, kControl), key(L::pageUp)},
         always([](auto& e, auto&) { e.jumpBackwardHalfway(); }), Then::stays},
        {{key(L::returnKey), key(L::returnKey, kOption), key(L::returnKey, kShift), key(L::returnKey, kCommand)},
         always([](auto& e, auto& input) {
             if (isEmpty(input)) e.clickUnderMouse(MouseButton::left);
             else e.clickPrimaryTarget(MouseButton::left);
         }),
         Then::tail},
        {{key(L::returnKey, kControl)}, always([](auto& e, auto& input) {
             if (isEmpty(input)) e.clickUnderMouse(MouseButton::right);
             else e.clickPrimaryTarget(MouseButton::right);
         }),
         Then::tail},
        {{key(L::returnKey, kShiftCommand)}, always([](auto& e, auto& input) {
             if (!isEmpty(input)) e.hoverPrimaryTarget();
         }),
         Then::tail},
        {{key(L::keypadEnter), key(L::returnKey, kControlOptionCommand)}, always([](auto& e, auto& input) {
             if (isEmpty(input)) doubleClickAtPointer(e);
             else e.doubleClickPrimaryTarget(MouseButton::left);
         }),
         Then::tail},
        {{key(L::c, kCommand)},
         [](auto& e, auto& input) { return copyIfAllowed(e, input, copyTextOfElement); }, Then::tail},
        {{key(L::c, kControlCommand), key(L::c, kOptionCommand), key(L::c, kShiftCommand)},
         [](auto& e, auto& input) { return copyIfAllowed(e, input, copyMetadataOfElement); }, Then::tail},
        {{key(L::comma, kCommand)}, always([](auto&, auto&) { openSettingsWindow(); }), Then::tail},
        {{key(L::q, kCommand)}, always([](auto&, auto&) {}), Then::stays},
        {{key(L::keypadEnter, kControlOptionCommand)},
         always([](auto& e, auto&) { e.copyTargetsDescriptions(); }), Then::stays},
    };
    return rows;
}

const KeyRow* rowFor(const KeyCombination& combination) {
    for (const auto& row : keyTable())
        for (const auto& candidate : row.keys)
            if (candidate == combination) return &row;
    return nullptr;
}

}  // namespace

LocalEventMonitor& localMonitor() {
    static LocalEventMonitor monitor;
    return monitor;
}

void installLocalMonitor() {
    removeLocalMonitor();
    localMonitor() = NSEventAddLocalMonitorForKeyDownEvents(keyDownMonitorHandler);
    auto& core = AppCore::shared();
    if (!core.localMonitorController) core.localMonitorController = std::make_shared<LocalMonitorController>();
}

void removeLocalMonitor() {
    if (localMonitor()) NSEventRemoveMonitor(localMonitor());
    localMonitor().reset();
}

CGEventRef keyDownMonitorHandler(const CGEventRef& event) {
    if (!event) return event;
    auto combination = KeyCombinationAdaptor::fromCGEvent(event);
    if (!combination) return event;
    auto& core = AppCore::shared();
    if (!core.swiskyEngine || !core.theInput) return event;
    if (!core.theInput->isVisible()) return event;
    return handleKeyCombination(*combination, *core.swiskyEngine, *core.theInput) ? nullptr : event;
}

bool handleKeyCombination(const KeyCombination& combination, SwiskyEngineProtocol& engine, TheInput& theInput) {
    const KeyRow* row = rowFor(combination);
    if (!row) return false;
    if (!row->action(engine, theInput)) return false;
    if (row->then == Then::tail) {
        if (auto& task = preloadingTask()) task->cancel();
        theInput.hide();
    }
    return true;
}

}  // namespace swisky
