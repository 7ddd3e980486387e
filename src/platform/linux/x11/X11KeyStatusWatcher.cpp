#include "platform/linux/x11/X11KeyStatusWatcher.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include "platform/linux/x11/X11RawEvents.h"

namespace swisky {

namespace {

bool isClickButton(int button) { return (button >= 1 && button <= 3) || button == 8 || button == 9; }

}  // namespace

struct X11KeyStatusWatcher::State {
    Display* display = nullptr;
    Window root = 0;
    Atom activeWindowAtom = 0;
    int xinputOpcode = 0;
    Window focusWindow = 0;
    Window activeAtStart = 0;
    bool watching = false;

    Window activeWindow() {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        Window active = 0;
        if (XGetWindowProperty(display, root, activeWindowAtom, 0, 1, False, XA_WINDOW, &type, &format, &count,
                               &remaining, &data) == Success &&
            data && format == 32 && count == 1)
            active = *reinterpret_cast<unsigned long*>(data);
        if (data) XFree(data);
        return active;
    }

    CGPoint pointer() {
        Window rootReturn = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned mask = 0;
        XQueryPointer(display, root, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask);
        return {double(rootX), double(rootY)};
    }

    void dropQueued() {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.xcookie.type == GenericEvent && XGetEventData(display, &event.xcookie))
                XFreeEventData(display, &event.xcookie);
        }
    }

    void read(XEvent& event, Events& events) {
        switch (event.type) {
            case PropertyNotify:
                if (event.xproperty.atom == activeWindowAtom && activeWindow() != activeAtStart)
                    events.activeWindowChanged = true;
                break;
            // Focus moves caused by grabs (ours among them) are not a loss.
            case FocusOut:
                if (event.xfocus.window == focusWindow && event.xfocus.mode != NotifyGrab &&
                    event.xfocus.mode != NotifyUngrab && event.xfocus.detail != NotifyInferior &&
                    event.xfocus.detail != NotifyPointer)
                    events.focusLost = true;
                break;
            case UnmapNotify:
            case DestroyNotify:
                if (event.xany.window == focusWindow) events.focusLost = true;
                break;
            case GenericEvent:
                if (event.xcookie.extension != xinputOpcode || !XGetEventData(display, &event.xcookie)) break;
                if (event.xcookie.evtype == XI_RawButtonPress &&
                    isClickButton(static_cast<XIRawEvent*>(event.xcookie.data)->detail))
                    events.clicks.push_back(pointer());
                XFreeEventData(display, &event.xcookie);
                break;
            default: break;
        }
    }
};

std::unique_ptr<X11KeyStatusWatcher> X11KeyStatusWatcher::open() {
    int opcode = 0;
    Display* display = openRawEventsDisplay(0, {XI_RawButtonPress}, opcode);
    if (!display) return nullptr;
    auto state = std::make_unique<State>();
    state->display = display;
    state->root = DefaultRootWindow(display);
    state->activeWindowAtom = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    state->xinputOpcode = opcode;
    XSelectInput(display, state->root, PropertyChangeMask);
    XSync(display, False);
    return std::unique_ptr<X11KeyStatusWatcher>(new X11KeyStatusWatcher(std::move(state)));
}

X11KeyStatusWatcher::X11KeyStatusWatcher(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11KeyStatusWatcher::~X11KeyStatusWatcher() { XCloseDisplay(state_->display); }

int X11KeyStatusWatcher::fileDescriptor() const { return ConnectionNumber(state_->display); }

void X11KeyStatusWatcher::start(unsigned long focusWindow) {
    stop();
    state_->focusWindow = focusWindow;
    state_->activeAtStart = state_->activeWindow();
    if (focusWindow && focusWindow != state_->root)
        XSelectInput(state_->display, focusWindow, FocusChangeMask | StructureNotifyMask);
    // Everything that happened before (our own clicks of the last opening among it) is past.
    XSync(state_->display, False);
    state_->dropQueued();
    state_->watching = true;
}

void X11KeyStatusWatcher::stop() {
    if (!state_->watching) return;
    state_->watching = false;
    // The window may be gone already; the error is ignored like every X error of ours.
    if (state_->focusWindow && state_->focusWindow != state_->root)
        XSelectInput(state_->display, state_->focusWindow, 0);
    XFlush(state_->display);
    state_->focusWindow = 0;
}

X11KeyStatusWatcher::Events X11KeyStatusWatcher::take() {
    Events events;
    while (XPending(state_->display)) {
        XEvent event;
        XNextEvent(state_->display, &event);
        if (state_->watching) state_->read(event, events);
        else if (event.type == GenericEvent && XGetEventData(state_->display, &event.xcookie))
            XFreeEventData(state_->display, &event.xcookie);
    }
    return events;
}

}  // namespace swisky
