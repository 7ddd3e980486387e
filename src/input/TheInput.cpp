#include "input/TheInput.h"

#include "core/AppCore.h"
#include "engine/OpeningSubject.h"
#include "engine/SwiskyEngine.h"
#include "input/ClampedOrigin.h"
#include "input/KeyCombinationAdaptor.h"
#include "input/Preloading.h"
#include "input/TheInputView.h"
#include "platform/Events.h"
#include "platform/Panel.h"
#include "platform/Workspace.h"

namespace swisky {

TheInput::TheInput() : panel_(Panel::create()) {
    panel_->setCanBecomeKey(canBecomeKeyWindow());
    panel_->setLevel(Panel::kScreenSaverLevel);
    panel_->setMovableByWindowBackground(true);
    panel_->setBackgroundColor(Qt::transparent);
    view_ = new TheInputView(*this);
    panel_->setContentWidget(view_);
    panel_->setResignKeyHandler([this] { windowDidResignKey(); });
    view_->fitPanelToContent();
}

TheInput::~TheInput() = default;

bool TheInput::isVisible() const { return panel_->isVisible(); }

void TheInput::show(const std::string& newValue, bool reposition) {
    if (reposition) {
        placeAndShow();
    } else {
        value = newValue;
        panel_->makeKey();
    }
    if (dontFlushTheInput) selectKeptText();
    DistributedNotificationCenter::post(std::string(SwiskyInputDidAppear));
}

void TheInput::placeAndShow() {
    switch (inputPosition.get()) {
        case InputPosition::fixed: break;
        case InputPosition::aboveWindow: placeAboveWindow(); break;
        case InputPosition::aboveInput: placeAboveInput(); break;
        case InputPosition::aboveMouse: placeAboveMouse(); break;
    }
    panel_->makeKey();
}

void TheInput::placeAboveWindow() {
    AppCore& core = AppCore::shared();
    if (!core.axEngine || !core.displayEngine) return;
    auto subject = openingSubject(*core.axEngine, *core.displayEngine);
    if (!subject || !subject->window) return;
    auto screen = core.displayEngine->screenOfWindow(subject->window);
    if (!screen) return;
    setFrameOrigin(clampedOriginAboveWindow(*subject->window, *screen, panel_->frame().size));
}

// Bounded by the screen of the window, not of the input.
void TheInput::placeAboveInput() {
    AppCore& core = AppCore::shared();
    if (!core.axEngine || !core.displayEngine) return;
    auto subject = openingSubject(*core.axEngine, *core.displayEngine);
    if (!subject) return;
    auto input = core.displayEngine->focusedInput();
    if (!input || !subject->window) return;
    auto screen = core.displayEngine->screenOfWindow(subject->window);
    if (!screen) return;
    setFrameOrigin(clampedOrigin(*input, *screen, panel_->frame().size));
}

void TheInput::placeAboveMouse() {
    AppCore& core = AppCore::shared();
    if (!core.displayEngine) return;
    auto mouse = core.displayEngine->focusedMouse();
    auto screen = core.displayEngine->screenContainingPoint({mouse.minX, mouse.maxY});
    if (!screen) return;
    setFrameOrigin(clampedOrigin(mouse, *screen, panel_->frame().size));
}

void TheInput::setFrameOrigin(CGPoint origin) { panel_->setFrame({origin, panel_->frame().size}, false); }

// The Input is key by now, so the select-all reaches its own field.
void TheInput::selectKeptText() {
    KeyCombination selectAll(LayoutKey::a, {.command = true}, KeyCombinationAction::both);
    for (const auto& event : KeyCombinationAdaptor::toCGEvents(selectAll)) CGEventPost(CGEventTapLocation::hid, event);
}

void TheInput::hide() {
    if (!panel_->isVisible()) return;
    if (auto& task = preloadingTask()) task->cancel();
    // Flushed before the reset: the live search of the empty text orders the canvas front again,
    // and the reset must be the last word on it.
    if (!dontFlushTheInput) value = std::string();
    if (auto& engine = AppCore::shared().swiskyEngine) engine->reset();
    panel_->orderOut();
    DistributedNotificationCenter::post(std::string(SwiskyInputDidDisappear));
}

void TheInput::windowDidResignKey() { hide(); }

void TheInput::cancelOperation() { hide(); }

}  // namespace swisky
