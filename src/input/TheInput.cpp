#include "input/TheInput.h"

#include <chrono>
#include <optional>

#include "core/AppCore.h"
#include "display/DisplayAccessibilityReads.h"
#include "engine/OpeningSubject.h"
#include "engine/SwiskyEngine.h"
#include "input/ClampedOrigin.h"
#include "input/EventTapController.h"
#include "input/InputTextField.h"
#include "input/Preloading.h"
#include "input/TheInputView.h"
#include "platform/Events.h"
#include "platform/OwnFocusedElement.h"
#include "platform/Panel.h"
#include "foundation/ReadWithPatience.h"
#include "platform/Workspace.h"

namespace swisky {

namespace {

// How long an opening above the input waits for the application to say where its focused input
// is: a live application answers in a few milliseconds.
constexpr std::chrono::milliseconds kFocusedInputPatience{50};

struct OpeningWindow {
    FocusedWindow window;
    Screen screen;
    std::optional<pid_t> pid;
};

// The window the opening acts on and the screen it is on; absent when either is not known.
std::optional<OpeningWindow> openingWindow() {
    AppCore& core = AppCore::shared();
    if (!core.axEngine || !core.displayEngine) return std::nullopt;
    auto subject = openingSubject(*core.axEngine, *core.displayEngine);
    if (!subject || !subject->window) return std::nullopt;
    auto screen = core.displayEngine->screenOfWindow(subject->window);
    if (!screen) return std::nullopt;
    return OpeningWindow{*subject->window, *screen, subject->pid};
}

}  // namespace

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

TheInput::~TheInput() {
    if (focusedInputRead_) focusedInputRead_->wait();
}

bool TheInput::isVisible() const { return panel_->isVisible(); }

void TheInput::show(const std::string& newValue, bool reposition) {
    if (reposition) {
        placeAndShow();
    } else {
        value = newValue;
        panel_->makeKey();
    }
    if (dontFlushTheInput) selectKeptText();
    theInputVisibilityChanged();
    DistributedNotificationCenter::post(std::string(SwiskyInputDidAppear));
}

void TheInput::placeAndShow() {
    place();
    panel_->makeKey();
}

void TheInput::place() {
    switch (inputPosition.get()) {
        case InputPosition::fixed: break;
        case InputPosition::aboveWindow: placeAboveWindow(); break;
        case InputPosition::aboveInput: placeAboveInput(); break;
        case InputPosition::aboveMouse: placeAboveMouse(); break;
    }
}

void TheInput::placeAboveWindow() {
    auto opening = openingWindow();
    if (!opening) return;
    setFrameOrigin(clampedOriginAboveWindow(opening->window, opening->screen, panel_->frame().size));
}

// Bounded by the screen of the window, not of the input. Our own window in front (a settings
// preview) says where its focus is at once; any other application is asked off the main thread.
void TheInput::placeAboveInput() {
    auto opening = openingWindow();
    if (!opening) return;
    auto& display = *AppCore::shared().displayEngine;
    if (auto input = display.cachedFocusedInput()) {
        setFrameOrigin(clampedOrigin(*input, opening->screen, panel_->frame().size));
        return;
    }
    auto first = display.firstScreen();
    if (!first) return;
    auto own = opening->pid ? NSApplication::focusedElementPosition(
                                  *opening->pid, static_cast<CGWindowID>(opening->window.number))
                            : std::nullopt;
    if (own) {
        FocusedInput input{own->x, first->height - own->y};
        display.setCachedFocusedInput(input);
        setFrameOrigin(clampedOrigin(input, opening->screen, panel_->frame().size));
        return;
    }
    placeAboveInputWhenRead(opening->screen, first->height);
}

// The focused input is asked of the application off the main thread. A live application answers
// within the patience and The Input opens above it; one that hangs or answers slowly does not hold
// the main thread: The Input opens where it stands and moves once the answer comes, if it is still
// the same opening.
void TheInput::placeAboveInputWhenRead(const Screen& screen, double firstScreenHeight) {
    auto place = [this, screen](const std::optional<FocusedInput>& input) {
        if (!input) return;
        if (auto& display = AppCore::shared().displayEngine) display->setCachedFocusedInput(*input);
        setFrameOrigin(clampedOrigin(*input, screen, panel_->frame().size));
    };
    auto read = readWithPatience<std::optional<FocusedInput>>(
        [firstScreenHeight] { return displayReads::focusedInputRead(firstScreenHeight); }, kFocusedInputPatience,
        [place, whileOpen = whileThisOpening()](const std::optional<FocusedInput>& input) {
            whileOpen([&] { place(input); });
        });
    focusedInputRead_ = read.task;
    if (read.answer) place(*read.answer);
}

// Runs what it is given only while The Input is shown in the opening in which it was made.
std::function<void(const std::function<void()>&)> TheInput::whileThisOpening() {
    return [this, opening = openingsEnded_, alive = std::weak_ptr<int>(lifetime_)](const std::function<void()>& act) {
        if (!alive.expired() && opening == openingsEnded_ && isVisible()) act();
    };
}

std::function<void()> TheInput::placementOnceWindowRead() {
    return [whileOpen = whileThisOpening(), this] { whileOpen([this] { place(); }); };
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

// Selected in the field itself, not by a posted select-all: posted keys queue behind what the user
// types after the shortcut and would select that instead. Nothing typed can come before this: the
// keys wait for the show to return.
void TheInput::selectKeptText() { view_->textField().lineEdit().selectAll(); }

void TheInput::hide() {
    if (!panel_->isVisible()) return;
    ++openingsEnded_;
    if (auto& task = preloadingTask()) task->cancel();
    // Flushed before the reset: the live search of the empty text orders the canvas front again,
    // and the reset must be the last word on it.
    if (!dontFlushTheInput) value = std::string();
    if (auto& engine = AppCore::shared().swiskyEngine) engine->reset();
    panel_->orderOut();
    theInputVisibilityChanged();
    DistributedNotificationCenter::post(std::string(SwiskyInputDidDisappear));
}

void TheInput::windowDidResignKey() { hide(); }

void TheInput::cancelOperation() { hide(); }

}  // namespace swisky
