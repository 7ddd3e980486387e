#include "input/ToggleTheInput.h"

#include "engine/SwiskyEngineProtocol.h"
#include "input/Preloading.h"
#include "input/TheInput.h"

namespace swisky {

bool toggleTheInput(SwiskyEngineProtocol& swiskyEngine, TheInput& theInput) {
    if (theInput.isVisible()) {
        if (auto& task = preloadingTask()) task->cancel();
        theInput.hide();
        return true;
    }
    swiskyEngine.prepareCanvas(theInput.placementOnceWindowRead());
    theInput.show(std::string(), true);
    Task task = preloadAllElements(theInput, swiskyEngine);
    if (auto& previous = preloadingTask()) previous->cancel();
    preloadingTask() = std::move(task);
    return true;
}

std::function<void()> toggleShortcutKeyDown(std::shared_ptr<SwiskyEngineProtocol> swiskyEngine,
                                            std::shared_ptr<TheInput> theInput) {
    return [swiskyEngine = std::move(swiskyEngine), theInput = std::move(theInput)] {
        if (swiskyEngine && theInput) toggleTheInput(*swiskyEngine, *theInput);
    };
}

}  // namespace swisky
