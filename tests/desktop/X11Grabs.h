#pragma once

// Whether another X client could take what Swisky grabs, asked from a connection of its own
// (the server refuses while someone else holds it). Each grab taken is let go at once.
#include <memory>

#include "platform/GlobalShortcut.h"

namespace swisky::desktop {

bool anotherClientCanGrabTheKeyboard();
// A passive grab of the button on the root window, with any modifiers (4-7 are the scroll buttons).
bool anotherClientCanGrabButton(int button);
// A passive grab of Space with Ctrl and Shift (Swisky's default shortcut) on the window that has the
// focus (the root when none has it), where Swisky keeps its own.
bool anotherClientCanGrabCtrlShiftSpace();

// Another X client holding a passive grab of a shortcut on the root window for as long as it lives.
class ShortcutHeldByAnotherClient {
public:
    explicit ShortcutHeldByAnotherClient(const GlobalShortcut& shortcut);
    ~ShortcutHeldByAnotherClient();
    ShortcutHeldByAnotherClient(const ShortcutHeldByAnotherClient&) = delete;
    ShortcutHeldByAnotherClient& operator=(const ShortcutHeldByAnotherClient&) = delete;
    // Whether the server granted the grab.
    bool holds() const { return holds_; }

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
    bool holds_ = false;
};

}  // namespace swisky::desktop
