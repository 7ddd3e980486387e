#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>

#include "accessibility/AccessibilityElement.h"
#include "storedsettings/HazeOverWindowStyle.h"
#include "display/DisplayEngine.h"
#include "engine/Canvas.h"
#include "engine/CoreEngines.h"
#include "engine/HazeOverWindow.h"
#include "engine/MouseButton.h"
#include "engine/OpeningSubject.h"
#include "engine/SearchEngine.h"
#include "engine/SwiskyEngineProtocol.h"
#include "engine/Target.h"
#include "foundation/Setting.h"
#include "foundation/Tasks.h"

namespace swisky {

// The state of one opening of The Input: the process it acts on, the canvas over that process's
// window and screen, the dimming, the gathered elements and the Targets shown for the current
// text with the primary one among them. One per process, made by the core. Main thread only.
//
// After a placing that made a Target, and after every move that found the primary Target, the
// primary Target is one of `targets` and its view is the only primary view.
class SwiskyEngine : public SwiskyEngineProtocol {
public:
    SwiskyEngine(SearchEngine searchEngine, CoreEngines engines);
    ~SwiskyEngine() override;
    SwiskyEngine(const SwiskyEngine&) = delete;
    SwiskyEngine& operator=(const SwiskyEngine&) = delete;

    // --- state
    const TargetSet& targets() const override { return targets_; }
    const std::optional<Target>& primaryTarget() const override { return primaryTarget_; }
    const AccessibilityElementSet& allElements() const override { return allElements_; }
    void setAllElements(AccessibilityElementSet elements) override { allElements_ = std::move(elements); }
    std::optional<pid_t> axFrontmostApplicationPID() const override { return axFrontmostApplicationPID_; }
    const SearchEngine& searchEngine() const override { return searchEngine_; }
    Canvas& canvas() { return canvas_; }
    HazeOverWindow& hazeOverWindow() { return hazeOverWindow_; }
    DisplayEngineProtocol& displayEngine() override { return displayEngine_; }

    // --- one opening (SwiskyEngine.cpp)

    // Records the process The Input acts on, sizes the canvas over its window's screen and orders
    // it front, and dims the screen unless the style is onlyTargets. Without a focused application
    // nothing changes; without a window or screen only the process is recorded. A window the main
    // thread does not know is read off it, waited for a moment: a slow or hung application does
    // not hold the opening, whose canvas is sized once the window is read.
    using SwiskyEngineProtocol::prepareCanvas;
    void prepareCanvas(std::function<void()> afterLateWindow) override;
    // One Target per element, in order, the first one primary; stops at the first element no origin
    // can be computed for. Appends to the Targets already shown.
    void showTargets(const AccessibilityElementSet& elements) override;
    // The primary Target is kept until the next placing.
    void removeTargets() override;
    // Ends the opening: no process, no elements, no Targets, canvases out of sight, dimming faded.
    void reset() override;
    // Says the primary Target's texts through VoiceOver.
    void announcePrimaryTarget();

    // --- moves (SwiskyEngineMoves.cpp); each does nothing when it has no primary Target to move from
    void selectNextTarget() override;
    void selectPreviousTarget() override;
    void selectFirstTarget() override;
    void selectLastTarget() override;
    void selectMiddleTarget() override;
    void jumpForwardHalfway() override;
    void jumpBackwardHalfway() override;

    // --- pointer and copy actions (SwiskyEngineActions.cpp)
    void clickPrimaryTarget(MouseButton button) override;
    // At the pointer, which is neither moved before nor returned after.
    void clickUnderMouse(MouseButton button) override;
    void doubleClickPrimaryTarget(MouseButton button) override;
    void hoverPrimaryTarget() override;
    // The listing of every shown Target's element; with no Targets the pasteboard gets the empty text.
    void copyTargetsDescriptions() override;
    // The smallest gathered element under the pointer; the earliest among equals.
    std::optional<AccessibilityElement> elementUnderMouse() const override;

private:
    std::optional<FocusedWindow> readWindow(const OpeningSubject& subject, std::function<void()> afterLateWindow);
    void showCanvasOver(const FocusedWindow& window);
    // The position of the first Target whose element is the primary Target's element.
    std::optional<std::size_t> primaryIndex() const;
    void makePrimary(std::size_t index);
    void moveTo(std::optional<std::size_t> index);
    // Where the pointer is when the click's turn comes among the pointer actions (the click point
    // without screens), and its return there after the click when the setting asks for it.
    static std::shared_ptr<CGPoint> savePointer(CGPoint clickPoint);
    void returnPointer(const AccessibilityElement& clicked, const std::shared_ptr<CGPoint>& saved) const;

    CoreEngines engines_;
    Canvas canvas_;
    Setting<bool> allowCyclingThroughTargets_;
    TargetSet targets_;
    std::optional<Target> primaryTarget_;
    Setting<bool> repositionMouseAfterClick_;
    Setting<HazeOverWindowStyle> hazeOverWindowStyle_;
    HazeOverWindow hazeOverWindow_;
    SearchEngine searchEngine_;
    AccessibilityElementSet allElements_;
    DisplayEngine displayEngine_;
    std::optional<pid_t> axFrontmostApplicationPID_;
    // Counts the resets, so that a window read for an opening that has ended is dropped.
    std::uint64_t resets_ = 0;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    // The last window read; waited for when the engine goes, so that none outlives the platform.
    Task windowRead_;
};

}  // namespace swisky
