#include "platform/linux/x11/X11PanelStacking.h"

#include <mutex>
#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace swisky::X11PanelStacking {

namespace {

// A connection of our own, opened on first use; Qt's stays Qt's.
Display* display() {
    static Display* connection = XOpenDisplay(nullptr);
    return connection;
}

std::mutex& lock() {
    static std::mutex mutex;
    return mutex;
}

// The child of the root that holds the window (the window manager's frame, or the window itself).
Window topLevelOf(Display* dpy, Window window) {
    Window current = window;
    for (int depth = 0; depth < 64; ++depth) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(dpy, current, &root, &parent, &children, &count)) return 0;
        if (children) XFree(children);
        if (parent == root || parent == 0) return current;
        current = parent;
    }
    return 0;
}

bool isOverrideRedirect(Display* dpy, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(dpy, window, &attributes) && attributes.override_redirect;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// Unknown windows answer BadWindow; a vanished window must not end the process.
struct ErrorGuard {
    XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    ~ErrorGuard() { XSetErrorHandler(previous); }
};

}  // namespace

bool compositorRunning() {
    std::lock_guard guard(lock());
    Display* dpy = display();
    if (!dpy) return false;
    std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(dpy));
    Atom selection = XInternAtom(dpy, name.c_str(), False);
    return XGetSelectionOwner(dpy, selection) != 0;
}

bool restackBelow(WindowId ours, WindowId other) {
    std::lock_guard guard(lock());
    Display* dpy = display();
    if (!dpy) return false;
    ErrorGuard errors;
    Window sibling = topLevelOf(dpy, other);
    Window self = topLevelOf(dpy, ours);
    if (!sibling || !self || sibling == self) {
        XSync(dpy, False);
        return false;
    }
    if (isOverrideRedirect(dpy, self)) {
        XWindowChanges changes{};
        changes.sibling = sibling;
        changes.stack_mode = Below;
        XConfigureWindow(dpy, self, CWSibling | CWStackMode, &changes);
    } else {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = ours;
        event.xclient.message_type = XInternAtom(dpy, "_NET_RESTACK_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;  // source: a pager, so the manager obeys
        event.xclient.data.l[1] = static_cast<long>(other);
        event.xclient.data.l[2] = Below;
        XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }
    XSync(dpy, False);
    return true;
}

void raise(WindowId ours) {
    std::lock_guard guard(lock());
    Display* dpy = display();
    if (!dpy) return;
    ErrorGuard errors;
    if (Window self = topLevelOf(dpy, ours)) XRaiseWindow(dpy, self);
    XSync(dpy, False);
}

WindowId topLevelOf(WindowId window) {
    std::lock_guard guard(lock());
    Display* dpy = display();
    if (!dpy) return 0;
    ErrorGuard errors;
    Window top = topLevelOf(dpy, window);
    XSync(dpy, False);
    return top;
}

std::vector<WindowId> stackingOrder() {
    std::lock_guard guard(lock());
    Display* dpy = display();
    if (!dpy) return {};
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<WindowId> order;
    if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count))
        order.assign(children, children + count);
    if (children) XFree(children);
    return order;
}

}  // namespace swisky::X11PanelStacking
