#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/Published.h"
#include "storedsettings/InputPosition.h"
#include "storedsettings/Settings.h"
#include "display/Screen.h"
#include "foundation/Geometry.h"
#include "foundation/Setting.h"
#include "foundation/Tasks.h"

namespace swisky {

class Panel;
class TheInputView;

// The system-wide notifications posted when The Input is shown and when a shown Input is hidden.
inline constexpr std::string_view SwiskyInputDidAppear = "SwiskyInputDidAppear";
inline constexpr std::string_view SwiskyInputDidDisappear = "SwiskyInputDidDisappear";

// The Input: the small floating panel the user types into. It takes the keyboard without activating
// Swisky, so the application under it stays the active one; it floats above everything. One per
// process, made by the core and kept for its life. Main thread only.
//
// Each hide ends an opening: the gathering task is cancelled and the engine's Targets, elements,
// overlays and cached geometry are dropped before the panel goes out.
class TheInput {
public:
    // Hidden until the first show.
    TheInput();
    ~TheInput();
    TheInput(const TheInput&) = delete;
    TheInput& operator=(const TheInput&) = delete;

    Setting<InputPosition> inputPosition = Settings::inputPosition();
    // Keeps the text between openings and selects it on opening.
    Setting<bool> dontFlushTheInput = Settings::dontFlushTheInput();
    // The typed text; every change runs the live search.
    Published<std::string> value{std::string()};
    // True while a gathering task runs; the field shows a spinner.
    Published<bool> showPreloading{false};

    // Makes The Input key and brings it front. With `reposition`, placed by `inputPosition` and the
    // text left as it is; without, the text set to `value` and the panel left where it stands.
    void show(const std::string& value, bool reposition);
    // Placed by `inputPosition` (where it stands when the anchor, its window or its screen is
    // unknown), then made key and brought front.
    void placeAndShow();
    // Ends the opening; nothing at all when The Input is not shown.
    void hide();
    // What places The Input by `inputPosition` once the opening's window, unknown when it opened,
    // has been read; nothing once that opening has ended.
    std::function<void()> placementOnceWindowRead();

    bool isVisible() const;
    bool canBecomeKeyWindow() const { return true; }
    // Another window took the keyboard, or the user clicked elsewhere.
    void windowDidResignKey();
    // Escape in the text field.
    void cancelOperation();

    Panel& panel() { return *panel_; }
    const Panel& panel() const { return *panel_; }
    TheInputView& view() { return *view_; }

private:
    void place();
    void placeAboveWindow();
    void placeAboveInput();
    void placeAboveInputWhenRead(const Screen& screen, double firstScreenHeight);
    void placeAboveMouse();
    void setFrameOrigin(CGPoint origin);
    std::function<void(const std::function<void()>&)> whileThisOpening();
    void selectKeptText();

    std::unique_ptr<Panel> panel_;
    TheInputView* view_ = nullptr;  // owned by the panel
    // Counts the hides, so that an answer for an opening that has ended is dropped.
    std::uint64_t openingsEnded_ = 0;
    // Answers that come back to the main thread find this gone once The Input is.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    // The last read of the focused input; The Input waits for it when it goes, so that no read of
    // it outlives the platform.
    Task focusedInputRead_;
};

}  // namespace swisky
