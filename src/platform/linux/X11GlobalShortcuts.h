#pragma once

#include <memory>

#include "platform/GlobalShortcutBackend.h"

namespace swisky {

// Global shortcuts as passive key grabs on the root window, on a connection of their own whose
// events are read on a thread and handed to the main run loop. Each combination is grabbed with
// every state of Caps Lock and Num Lock, so that a lit lock key does not disable it. A combination
// another client holds answers taken (the server's BadAccess), and nothing of it is kept.
class X11GlobalShortcuts final : public GlobalShortcutBackend {
public:
    // Null when there is no display.
    static std::shared_ptr<X11GlobalShortcuts> create();
    ~X11GlobalShortcuts() override;

    void setKeyEvents(KeyEvents events) override;
    GlobalShortcutGrab grab(const GlobalShortcut& shortcut) override;
    void ungrab(const GlobalShortcut& shortcut) override;

    struct State;

private:
    explicit X11GlobalShortcuts(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

}  // namespace swisky
