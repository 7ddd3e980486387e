#include "platform/linux/x11/X11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <fstream>
#include <mutex>

#include "platform/linux/x11/LinuxModifiers.h"

namespace swisky {

static_assert(kXShiftMask == ShiftMask && kXLockMask == LockMask && kXControlMask == ControlMask &&
              kXMod1Mask == Mod1Mask && kXMod4Mask == Mod4Mask);

namespace {

struct Atoms {
    Atom clientList, clientListStacking, activeWindow, wmPid, frameExtents, gtkFrameExtents, windowType, typeDock,
        typeDesktop, typeNotification;

    explicit Atoms(Display* display) {
        auto atom = [display](const char* name) { return XInternAtom(display, name, False); };
        clientList = atom("_NET_CLIENT_LIST");
        clientListStacking = atom("_NET_CLIENT_LIST_STACKING");
        activeWindow = atom("_NET_ACTIVE_WINDOW");
        wmPid = atom("_NET_WM_PID");
        frameExtents = atom("_NET_FRAME_EXTENTS");
        gtkFrameExtents = atom("_GTK_FRAME_EXTENTS");
        windowType = atom("_NET_WM_WINDOW_TYPE");
        typeDock = atom("_NET_WM_WINDOW_TYPE_DOCK");
        typeDesktop = atom("_NET_WM_WINDOW_TYPE_DESKTOP");
        typeNotification = atom("_NET_WM_WINDOW_TYPE_NOTIFICATION");
    }
};

// Notification daemons map their popups override-redirect, outside the window manager's lists; a
// desktop holds far fewer top-level windows than this.
constexpr unsigned kMaxRootChildren = 4096;

// Traps X errors (a window may vanish between two requests) instead of ending the process.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

struct X11Connection::State {
    Display* display = nullptr;
    Window root = 0;
    Atoms atoms;
    bool xtest = false;
    int xinputOpcode = -1;  // XInput 2.2 on this connection, else -1
    std::mutex mutex;

    explicit State(Display* d) : display(d), root(DefaultRootWindow(d)), atoms(d) {}

    // A 32-bit-format property as unsigned longs (Xlib's representation); empty when absent.
    std::vector<unsigned long> cardinals(Window window, Atom property, Atom type) {
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> result;
        if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType, &format, &count,
                               &remaining, &data) == Success &&
            data && format == 32) {
            auto* values = reinterpret_cast<unsigned long*>(data);
            result.assign(values, values + count);
        }
        if (data) XFree(data);
        return result;
    }

    std::vector<X11ClientWindow> clientsOf(Atom listProperty) {
        std::vector<X11ClientWindow> result;
        for (auto id : cardinals(root, listProperty, XA_WINDOW))
            if (auto window = describe(id)) result.push_back(*window);
        return result;
    }

    std::optional<X11ClientWindow> describe(Window id) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, id, &attributes)) return std::nullopt;
        X11ClientWindow window;
        window.id = id;
        window.viewable = attributes.map_state == IsViewable;
        if (auto pid = cardinals(id, atoms.wmPid, XA_CARDINAL); !pid.empty()) window.pid = static_cast<pid_t>(pid[0]);
        readClass(window);
        for (auto type : cardinals(id, atoms.windowType, XA_ATOM)) {
            window.dock = window.dock || type == atoms.typeDock;
            window.desktop = window.desktop || type == atoms.typeDesktop;
            window.notification = window.notification || type == atoms.typeNotification;
        }
        window.area = areaOf(id, attributes);
        window.frame = frameAround(id, window.area);
        if (auto margins = cardinals(id, atoms.gtkFrameExtents, XA_CARDINAL); margins.size() == 4)
            window.toolkitMargins = CGPoint{static_cast<double>(margins[0]), static_cast<double>(margins[2])};
        return window;
    }

    // The root's viewable override-redirect children of the notification type, bottom to top.
    std::vector<X11ClientWindow> unmanagedNotifications() {
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::vector<X11ClientWindow> result;
        if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return result;
        for (unsigned i = 0; i < std::min(count, kMaxRootChildren); ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
            if (!attributes.override_redirect || attributes.map_state != IsViewable) continue;
            auto types = cardinals(children[i], atoms.windowType, XA_ATOM);
            if (std::find(types.begin(), types.end(), atoms.typeNotification) == types.end()) continue;
            if (auto window = describe(children[i])) result.push_back(*window);
        }
        if (children) XFree(children);
        return result;
    }

    void readClass(X11ClientWindow& window) {
        XClassHint hint{};
        if (!XGetClassHint(display, window.id, &hint)) return;
        if (hint.res_name) window.instanceName = hint.res_name;
        if (hint.res_class) window.className = hint.res_class;
        XFree(hint.res_name);
        XFree(hint.res_class);
    }

    // The client's own rectangle on the root window.
    CGRect areaOf(Window id, const XWindowAttributes& attributes) {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, id, root, 0, 0, &x, &y, &child);
        return CGRectMake(x, y, attributes.width, attributes.height);
    }

    // The client's rectangle on the root window, grown by the window manager's frame extents.
    CGRect frameAround(Window id, const CGRect& area) {
        double left = 0, right = 0, top = 0, bottom = 0;
        if (auto extents = cardinals(id, atoms.frameExtents, XA_CARDINAL); extents.size() == 4) {
            left = static_cast<double>(extents[0]);
            right = static_cast<double>(extents[1]);
            top = static_cast<double>(extents[2]);
            bottom = static_cast<double>(extents[3]);
        }
        return CGRectMake(area.minX() - left, area.minY() - top, area.width() + left + right, area.height() + top + bottom);
    }

    // `readAt` receives the serial of the request that reads the key state.
    std::vector<HeldModifier> heldModifierKeys(unsigned long* readAt = nullptr) {
        std::vector<HeldModifier> held;
        char keys[32] = {};
        if (readAt) *readAt = NextRequest(display);
        XQueryKeymap(display, keys);
        XModifierKeymap* map = XGetModifierMapping(display);
        if (!map) return held;
        for (int modifier = 0; modifier < 8; ++modifier) {
            unsigned bit = 1u << modifier;
            if (!(bit & kXModifierBits)) continue;
            for (int i = 0; i < map->max_keypermod; ++i) {
                unsigned code = map->modifiermap[modifier * map->max_keypermod + i];
                if (code != 0 && code < 256 && (keys[code / 8] & (1 << (code % 8)))) held.push_back({code, bit});
            }
        }
        XFreeModifiermap(map);
        return held;
    }

    // Requests only: the caller flushes or syncs.
    void write(const std::vector<X11FakeInput>& input) {
        for (const auto& item : input) {
            switch (item.kind) {
                case X11FakeInput::Kind::motion:
                    XTestFakeMotionEvent(display, -1, static_cast<int>(item.point.x), static_cast<int>(item.point.y),
                                         CurrentTime);
                    break;
                case X11FakeInput::Kind::button:
                    XTestFakeButtonEvent(display, item.code, item.down ? True : False, CurrentTime);
                    break;
                case X11FakeInput::Kind::key:
                    XTestFakeKeyEvent(display, item.code, item.down ? True : False, CurrentTime);
                    break;
            }
        }
    }

    // The server's raw key releases (every keyboard's, whoever holds the keyboard) reach this
    // connection while selected; nothing else reads its events.
    void selectRawKeyReleases(bool selected) {
        unsigned char bits[XIMaskLen(XI_RawKeyRelease)] = {};
        if (selected) XISetMask(bits, XI_RawKeyRelease);
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
        XISelectEvents(display, root, &mask, 1);
    }

    // The keys of the raw key releases received so far that the server handled once our request
    // `since` had begun (an event carries the serial of our last request begun before it), oldest
    // first; every event received is taken off the queue.
    std::vector<unsigned> takeRawKeyReleases(unsigned long since) {
        std::vector<unsigned> keys;
        while (XEventsQueued(display, QueuedAfterReading) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != GenericEvent || event.xcookie.extension != xinputOpcode ||
                !XGetEventData(display, &event.xcookie))
                continue;
            if (event.xcookie.evtype == XI_RawKeyRelease && event.xcookie.serial >= since)
                keys.push_back(static_cast<unsigned>(static_cast<XIRawEvent*>(event.xcookie.data)->detail));
            XFreeEventData(display, &event.xcookie);
        }
        return keys;
    }
};

std::unique_ptr<X11Connection> X11Connection::open() {
    static std::once_flag setUp;
    std::call_once(setUp, [] {
        XInitThreads();
        XSetErrorHandler(ignoreXError);
    });
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    auto state = std::make_unique<State>(display);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    state->xtest = XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor);
    int opcode = 0, xiMajor = 2, xiMinor = 2;
    if (XQueryExtension(display, "XInputExtension", &opcode, &eventBase, &errorBase) &&
        XIQueryVersion(display, &xiMajor, &xiMinor) == Success)
        state->xinputOpcode = opcode;
    return std::unique_ptr<X11Connection>(new X11Connection(std::move(state)));
}

X11Connection::X11Connection(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11Connection::~X11Connection() { XCloseDisplay(state_->display); }

std::vector<X11ClientWindow> X11Connection::stackedClients() {
    std::lock_guard lock(state_->mutex);
    return state_->clientsOf(state_->atoms.clientListStacking);
}

std::vector<X11ClientWindow> X11Connection::unmanagedNotifications() {
    std::lock_guard lock(state_->mutex);
    return state_->unmanagedNotifications();
}

std::vector<X11ClientWindow> X11Connection::clients() {
    std::lock_guard lock(state_->mutex);
    return state_->clientsOf(state_->atoms.clientList);
}

std::optional<X11ClientWindow> X11Connection::client(X11WindowId window) {
    std::lock_guard lock(state_->mutex);
    return state_->describe(window);
}

std::optional<X11WindowId> X11Connection::activeWindow() {
    std::lock_guard lock(state_->mutex);
    auto active = state_->cardinals(state_->root, state_->atoms.activeWindow, XA_WINDOW);
    if (active.empty() || active[0] == 0) return std::nullopt;
    return active[0];
}

CGPoint X11Connection::pointer() {
    std::lock_guard lock(state_->mutex);
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(state_->display, state_->root, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask);
    return {static_cast<double>(rootX), static_cast<double>(rootY)};
}

CGSize X11Connection::rootSize() {
    std::lock_guard lock(state_->mutex);
    auto* screen = DefaultScreenOfDisplay(state_->display);
    return {static_cast<double>(WidthOfScreen(screen)), static_cast<double>(HeightOfScreen(screen))};
}

void X11Connection::fakeKey(unsigned keyCode, bool down) {
    std::lock_guard lock(state_->mutex);
    if (state_->xtest) XTestFakeKeyEvent(state_->display, keyCode, down ? True : False, CurrentTime);
}

std::vector<X11Connection::HeldModifier> X11Connection::heldModifierKeys() {
    std::lock_guard lock(state_->mutex);
    return state_->heldModifierKeys();
}

void X11Connection::flush() {
    std::lock_guard lock(state_->mutex);
    XFlush(state_->display);
}

void X11Connection::send(const std::vector<X11FakeInput>& input) {
    std::lock_guard lock(state_->mutex);
    if (!state_->xtest) return;
    state_->write(input);
    XFlush(state_->display);
}

void X11Connection::sendWithHeldModifiersResolved(const std::vector<X11FakeInput>& input) {
    std::lock_guard lock(state_->mutex);
    if (!state_->xtest) return;
    auto* display = state_->display;
    bool carriesFlags = std::any_of(input.begin(), input.end(), [](const auto& item) { return item.carriesFlags; });
    bool watching = carriesFlags && state_->xinputOpcode >= 0;
    if (watching) state_->selectRawKeyReleases(true);
    unsigned long readAt = 0;
    auto written = withHeldModifiersResolved(input, [&] { return state_->heldModifierKeys(&readAt); });
    state_->write(written);
    if (!watching) {
        XFlush(display);
        return;
    }
    XSync(display, False);  // every release handled until the write's end has arrived
    auto released = state_->takeRawKeyReleases(readAt);
    state_->selectRawKeyReleases(false);
    for (auto key : modifiersLetGoMeanwhile(written, released)) XTestFakeKeyEvent(display, key, False, CurrentTime);
    XSync(display, False);
    state_->takeRawKeyReleases(0);  // those that came before the selection ended
}

int X11Connection::fileDescriptor() const { return ConnectionNumber(state_->display); }

void X11Connection::watchRootProperties() {
    std::lock_guard lock(state_->mutex);
    XSelectInput(state_->display, state_->root, PropertyChangeMask);
    XFlush(state_->display);
}

bool X11Connection::takeActiveWindowChanged() {
    std::lock_guard lock(state_->mutex);
    bool changed = false;
    while (XPending(state_->display)) {
        XEvent event;
        XNextEvent(state_->display, &event);
        if (event.type == PropertyNotify && event.xproperty.atom == state_->atoms.activeWindow) changed = true;
    }
    return changed;
}

std::string processName(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

}  // namespace swisky
