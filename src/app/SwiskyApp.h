#pragma once

#include "app/SettingsScene.h"
#include "core/AppDelegate.h"

namespace swisky {

// The application value: the process's entry point and the owner of the application delegate and of
// the one scene, the settings window (shown only when asked for).
class SwiskyApp {
public:
    // Installs the delegate, declares the scene and runs the launch-at-login migration.
    SwiskyApp();

    // Reads the command line; hands URLs to a Swisky that already runs; otherwise builds the
    // application on the X11 desktop, installs the delegate and runs until quit. Answers the exit code.
    static int main(int argc, char** argv);

    AppDelegate appDelegate;
    SettingsScene settingsScene;
};

}  // namespace swisky
