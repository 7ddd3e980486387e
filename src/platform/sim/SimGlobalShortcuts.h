#pragma once

#include <set>
#include <vector>

#include "platform/GlobalShortcutBackend.h"

namespace swisky {

// The desktop's global key grabs, staged: combinations other programs hold, and key presses.
class SimGlobalShortcuts final : public GlobalShortcutBackend {
public:
    // --- Staging
    // Another program holds the combination: grabbing it answers taken.
    void takeByOtherProgram(const GlobalShortcut& shortcut) { takenByOthers_.push_back(shortcut); }
    // The user presses the combination; with `repeats` the key then auto-repeats that many times
    // before it comes up.
    void press(const GlobalShortcut& shortcut, int repeats = 0);
    // Set when there is no window system: every grab answers unavailable.
    void setUnavailable(bool unavailable) { unavailable_ = unavailable; }
    // Grabs held now, in the order they were taken.
    const std::vector<GlobalShortcut>& grabs() const { return grabs_; }

    // --- GlobalShortcutBackend
    void setKeyEvents(KeyEvents events) override { events_ = std::move(events); }
    GlobalShortcutGrab grab(const GlobalShortcut& shortcut) override;
    void ungrab(const GlobalShortcut& shortcut) override;

private:
    bool isGrabbed(const GlobalShortcut& shortcut) const;
    KeyEvents events_;
    std::vector<GlobalShortcut> takenByOthers_;
    std::vector<GlobalShortcut> grabs_;
    bool unavailable_ = false;
};

}  // namespace swisky
