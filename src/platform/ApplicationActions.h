#pragma once

#include <functional>
#include <string>

#include "platform/Workspace.h"

// Named actions of our own application ("showSettingsWindow:" and the like), sent with no target:
// the most recently registered responder of that action answers. Main thread only.
namespace swisky::NSApplication {

// True when a responder answered.
bool sendAction(const std::string& action);
// The handler answers the action until its token is removed.
ObserverToken addActionResponder(const std::string& action, std::function<void()> handler);
void removeActionResponder(ObserverToken token);

}  // namespace swisky::NSApplication
