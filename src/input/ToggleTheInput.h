#pragma once

#include <functional>
#include <memory>

namespace swisky {

class SwiskyEngineProtocol;
class TheInput;

// Opens The Input over the frontmost application and starts gathering its elements, or closes it
// when it is shown. Answers true once it has done either. Main thread.
bool toggleTheInput(SwiskyEngineProtocol& swiskyEngine, TheInput& theInput);

// The global shortcut's key-down handler: toggles with the engine and The Input it was made with;
// nothing when either is missing.
std::function<void()> toggleShortcutKeyDown(std::shared_ptr<SwiskyEngineProtocol> swiskyEngine,
                                            std::shared_ptr<TheInput> theInput);

}  // namespace swisky
