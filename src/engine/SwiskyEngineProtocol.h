#pragma once

#include <functional>
#include <optional>
#include <sys/types.h>

#include "accessibility/AccessibilityElement.h"
#include "display/DisplayEngineProtocol.h"
#include "engine/MouseButton.h"
#include "engine/Target.h"

namespace swisky {

struct SearchEngine;

// What the preloading task and the key dispatcher need of the engine of one opening, so that
// their tests can stand in a recording engine.
class SwiskyEngineProtocol {
public:
    virtual ~SwiskyEngineProtocol() = default;

    // --- state
    virtual const TargetSet& targets() const = 0;
    virtual const std::optional<Target>& primaryTarget() const = 0;
    virtual const AccessibilityElementSet& allElements() const = 0;
    virtual void setAllElements(AccessibilityElementSet elements) = 0;
    virtual std::optional<pid_t> axFrontmostApplicationPID() const = 0;
    virtual const SearchEngine& searchEngine() const = 0;
    virtual DisplayEngineProtocol& displayEngine() = 0;

    // --- one opening
    // `afterLateWindow` runs once the window, not known at the time, has been read and the canvas
    // sized over it, while the opening lasts.
    virtual void prepareCanvas(std::function<void()> afterLateWindow) = 0;
    void prepareCanvas() { prepareCanvas({}); }
    virtual void showTargets(const AccessibilityElementSet& elements) = 0;
    virtual void removeTargets() = 0;
    virtual void reset() = 0;

    // --- moves of the primary Target
    virtual void selectNextTarget() = 0;
    virtual void selectPreviousTarget() = 0;
    virtual void selectFirstTarget() = 0;
    virtual void selectLastTarget() = 0;
    virtual void selectMiddleTarget() = 0;
    virtual void jumpForwardHalfway() = 0;
    virtual void jumpBackwardHalfway() = 0;

    // --- pointer and copy actions
    virtual void clickPrimaryTarget(MouseButton button) = 0;
    virtual void clickUnderMouse(MouseButton button) = 0;
    virtual void doubleClickPrimaryTarget(MouseButton button) = 0;
    virtual void hoverPrimaryTarget() = 0;
    virtual void copyTargetsDescriptions() = 0;
    virtual std::optional<AccessibilityElement> elementUnderMouse() const = 0;
};

}  // namespace swisky
