#pragma once

#include "core/AppDelegate.h"

namespace swisky {

// The application value: the process's entry point and the owner of the application delegate.
class SwiskyApp {
public:
    // Reads the command line; hands URLs to a Swisky that already runs; otherwise builds the
    // application on the X11 desktop, installs the delegate and runs until quit. Answers the exit code.
    static int main(int argc, char** argv);

    AppDelegate appDelegate;
};

}  // namespace swisky
