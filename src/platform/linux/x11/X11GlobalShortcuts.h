#pragma once

#include <memory>

#include "platform/GlobalShortcutBackend.h"

namespace swisky {

// Global shortcuts as passive key grabs on the window that has the X input focus (the root while none
// has it), moved along as the focus moves (X11FocusFollower), made on Qt's own X connection: the
// connection that also takes the keyboard for The Input. A shortcut's press and every key after it
// then reach one connection in the server's order, and The Input's grab replaces the shortcut's
// (a client may replace its own grab; another client's would be refused until the key went up, and
// keys typed meanwhile went to the application). The grabs freeze the keyboard at the press until
// its handler has run, so a key typed while Swisky takes the keyboard waits in the server instead
// of reaching the application. Key releases are read as XInput 2 raw events, which come whichever
// client holds the keyboard then: a release after The Input let go of the keyboard still ends the
// press. A grab on the focus window itself takes the keyboard without any focus event, where one
// on the root would tell the application it lost the focus for a moment. Each combination is
// grabbed with every state of Caps Lock and Num Lock. A combination another client holds on the
// root answers taken (the server's BadAccess), and nothing of it is kept; one taken on the root
// later, or on the focus window, wins over ours.
// Main thread only.
class X11GlobalShortcuts final : public GlobalShortcutBackend {
public:
    // Null when Qt does not run on X11.
    static std::shared_ptr<X11GlobalShortcuts> create();
    ~X11GlobalShortcuts() override;

    void setKeyEvents(KeyEvents events) override;
    GlobalShortcutGrab grab(const GlobalShortcut& shortcut) override;
    void ungrab(const GlobalShortcut& shortcut) override;

    struct State;

private:
    explicit X11GlobalShortcuts(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace swisky
