#pragma once

#include <string>

#include "foundation/Tasks.h"

namespace swisky {

// "Settings" on systems whose behaviour is that of macOS 13 or later, "Preferences" before.
std::string settingsWordForSystemMajorVersion(int majorVersion);
// The word for this process, fixed at its first use.
const std::string& settingsWord();

// The action the settings window answers: "show" + settingsWord() + "Window:".
std::string showSettingsWindowAction();

// Opens the settings window and brings Swisky to the front, then warms up the frontmost application
// once the current pass of the main run loop is over. Main thread.
void openSettingsWindow();

// Reads the front window of the application with the accessibility focus once and drops the result,
// so that its next gathering finds it answering. The read runs on the pool; its task is answered
// (null before the core has started).
Task warmUpFrontmostApplication();
// The task of the last warm-up that openSettingsWindow queued; for tests and tools to wait on.
Task lastQueuedWarmUp();

}  // namespace swisky
