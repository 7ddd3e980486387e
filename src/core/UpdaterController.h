#pragma once

namespace swisky {

// The update controller. Swisky is installed from the distribution's packages, which bring its
// updates, so there is no updater of its own to start: checking has nothing to do.
class UpdaterController {
public:
    // Mirrors the updater's can-check flag; nothing reads it.
    bool canCheckForUpdates = true;

    void checkForUpdates() {}
};

}  // namespace swisky
