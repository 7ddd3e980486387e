#pragma once

#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "foundation/Geometry.h"
#include "platform/linux/x11/X11FakeInput.h"

// No Xlib here: its macros (None, Bool, Status) clash with Qt, and this header is read by Qt code.

namespace swisky {

using X11WindowId = unsigned long;

// What the window manager and the X server say about one client window. Geometry is in root
// coordinates (origin at the top left, like the platform's event coordinates).
struct X11ClientWindow {
    X11WindowId id = 0;
    std::optional<pid_t> pid;
    std::string instanceName;  // WM_CLASS, first part
    std::string className;     // WM_CLASS, second part
    CGRect frame;              // including the window manager's frame
    CGRect area;               // the client's own rectangle, without the window manager's frame
    // Left and top of what the toolkit draws around the visible window inside its own rectangle
    // (shadows of client-side decorations, _GTK_FRAME_EXTENTS), when it says.
    std::optional<CGPoint> toolkitMargins;
    bool viewable = false;
    bool dock = false;
    bool desktop = false;
    bool notification = false;  // _NET_WM_WINDOW_TYPE_NOTIFICATION
};

// One connection to the X server, safe to use from several threads (calls are serialised).
class X11Connection {
public:
    // Null when there is no display to connect to.
    static std::unique_ptr<X11Connection> open();
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    // The window manager's client list, bottom to top (_NET_CLIENT_LIST_STACKING).
    std::vector<X11ClientWindow> stackedClients();
    // Notification popups mapped past the window manager (override-redirect), bottom to top.
    std::vector<X11ClientWindow> unmanagedNotifications();
    // The window manager's client list in mapping order (_NET_CLIENT_LIST).
    std::vector<X11ClientWindow> clients();
    std::optional<X11ClientWindow> client(X11WindowId window);
    std::optional<X11WindowId> activeWindow();
    CGPoint pointer();
    CGSize rootSize();

    // Synthesised input through XTest, by X key code.
    void fakeKey(unsigned keyCode, bool down);
    void flush();
    // All of the input in one write: nothing else of ours reaches the server between its parts.
    void send(const std::vector<X11FakeInput>& input);
    // The same with the held modifiers resolved around the items that carry flags
    // (withHeldModifiersResolved), read just before the write; then each modifier the write pressed
    // again that the user let go of while it was on its way is let go at once, as the server's raw
    // key releases, watched from the reading until after the write, tell (modifiersLetGoMeanwhile).
    // Without XInput 2 nothing is watched.
    void sendWithHeldModifiersResolved(const std::vector<X11FakeInput>& input);

    // The keys held down now that set one of the four modifiers, with the state bit each sets.
    using HeldModifier = X11HeldModifier;
    std::vector<HeldModifier> heldModifierKeys();

    // Change watching for one owner (e.g. a socket notifier on fileDescriptor()): selects property
    // changes of the root window; takeActiveWindowChanged() then reads every queued event and says
    // whether _NET_ACTIVE_WINDOW was among them.
    int fileDescriptor() const;
    void watchRootProperties();
    bool takeActiveWindowChanged();

private:
    struct State;
    explicit X11Connection(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// The name of a process from /proc/<pid>/comm; empty when unknown.
std::string processName(pid_t pid);

}  // namespace swisky
