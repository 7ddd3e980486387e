#include "platform/linux/x11/X11GlobalShortcuts.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>

#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
// The XKB header names a field "explicit", a C++ keyword.
#define explicit explicit_field
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#include <vector>

#include "platform/linux/x11/EvdevKeyCodes.h"
#include "platform/linux/x11/LinuxModifiers.h"
#include "platform/linux/x11/QtXcbConnection.h"
#include "platform/linux/x11/X11FocusFollower.h"

namespace swisky {

namespace {

constexpr std::uint8_t kBadAccess = 10;
constexpr xcb_keysym_t kNumLockKeysym = 0xff7f;

// The modifier bits the server sets for Num Lock: those of the modifier whose keys type Num_Lock.
std::uint16_t numLockMaskOf(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    xcb_keycode_t first = setup->min_keycode;
    int count = setup->max_keycode - setup->min_keycode + 1;
    auto* keyboard = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, first, static_cast<std::uint8_t>(count)), nullptr);
    auto* modifiers = xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
    std::uint16_t mask = 0;
    if (keyboard && modifiers) {
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(keyboard);
        int perKey = keyboard->keysyms_per_keycode;
        auto typesNumLock = [&](xcb_keycode_t keyCode) {
            if (keyCode < first || keyCode - first >= count) return false;
            for (int i = 0; i < perKey; ++i)
                if (keysyms[(keyCode - first) * perKey + i] == kNumLockKeysym) return true;
            return false;
        };
        const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(modifiers);
        int perModifier = modifiers->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier)
            for (int i = 0; i < perModifier; ++i)
                if (typesNumLock(keys[modifier * perModifier + i])) mask |= static_cast<std::uint16_t>(1 << modifier);
    }
    std::free(keyboard);
    std::free(modifiers);
    return mask;
}

// Without it the server reports an auto-repeating key as release and press pairs, which look
// like new presses.
void askForDetectableAutoRepeat(xcb_connection_t* connection) {
    auto* use = xcb_xkb_use_extension_reply(connection, xcb_xkb_use_extension(connection, 1, 0), nullptr);
    bool supported = use && use->supported;
    std::free(use);
    if (!supported) return;
    auto flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    std::free(xcb_xkb_per_client_flags_reply(
        connection, xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), nullptr));
}

// XInput 2 raw key releases on the root window, written by hand (XISelectEvents) so that no XInput
// library has to share Qt's connection. Qt has already told the server it speaks XInput 2.2, so the
// raw events come also while another client holds the keyboard (not while we do). Answers the extension's opcode,
// which its events carry; 0 without XInput.
xcb_extension_t xinputExtension{"XInputExtension", 0};
constexpr std::uint8_t kXISelectEvents = 46;
constexpr std::uint16_t kXIRawKeyRelease = 14;
constexpr std::uint16_t kXIAllMasterDevices = 1;

std::uint8_t selectRawKeyReleases(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_query_extension_reply_t* xinput = xcb_get_extension_data(connection, &xinputExtension);
    if (!xinput || !xinput->present) return 0;
    struct {
        std::uint8_t major = 0, minor = kXISelectEvents;  // xcb writes the major opcode and the length
        std::uint16_t length = 0;
        std::uint32_t window;
        std::uint16_t maskCount = 1, pad = 0;
        std::uint16_t device = kXIAllMasterDevices, maskLength = 1;  // in four-byte units
        std::uint8_t mask[4] = {};
    } request;
    request.window = root;
    request.mask[kXIRawKeyRelease / 8] = static_cast<std::uint8_t>(1 << (kXIRawKeyRelease % 8));
    static_assert(sizeof request == 20);
    iovec parts[4] = {};
    parts[2] = {&request, sizeof request};
    xcb_protocol_request_t kind{2, &xinputExtension, kXISelectEvents, 1};
    xcb_send_request(connection, 0, parts + 2, &kind);
    xcb_flush(connection);
    return xinput->major_opcode;
}

// The part of an XInput 2 raw event that is read here.
struct RawKeyEvent {
    std::uint8_t responseType, extension;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint16_t eventType, device;
    std::uint32_t time, detail;
};

}  // namespace

struct X11GlobalShortcuts::State final : QAbstractNativeEventFilter {
    struct Grab {
        GlobalShortcut shortcut;
        xcb_keycode_t keyCode = 0;
        std::uint16_t modifiers = 0;
    };

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    // Where the passive grabs are: the focus window, the root while there is none.
    xcb_window_t target = 0;
    std::unique_ptr<X11FocusFollower> focusFollower;
    std::uint16_t numLockMask = 0;
    std::uint8_t xinputOpcode = 0;
    std::vector<Grab> grabs;
    KeyEvents events;

    // Every combination of the lock modifiers, none included.
    std::vector<std::uint16_t> lockVariants() const {
        std::vector<std::uint16_t> variants{0, XCB_MOD_MASK_LOCK};
        if (numLockMask) variants.insert(variants.end(), {numLockMask, std::uint16_t(numLockMask | XCB_MOD_MASK_LOCK)});
        return variants;
    }

    std::uint16_t withoutLocks(std::uint16_t state) const {
        return state & ~(XCB_MOD_MASK_LOCK | numLockMask) & kXModifierBits;
    }

    // The window may be gone, or another client may hold the key there: either error is dropped
    // unread (a vanished window took its grab along; the other client then gets the key).
    void grabKeyOn(xcb_window_t window, xcb_keycode_t keyCode, std::uint16_t modifiers) {
        for (auto variant : lockVariants())
            xcb_discard_reply(connection, xcb_grab_key_checked(connection, 0, window,
                                                               static_cast<std::uint16_t>(modifiers | variant), keyCode,
                                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_SYNC)
                                              .sequence);
    }

    void ungrabKeyOn(xcb_window_t window, xcb_keycode_t keyCode, std::uint16_t modifiers) {
        for (auto variant : lockVariants())
            xcb_discard_reply(
                connection,
                xcb_ungrab_key_checked(connection, keyCode, window, static_cast<std::uint16_t>(modifiers | variant)).sequence);
    }

    void ungrabKey(xcb_keycode_t keyCode, std::uint16_t modifiers) {
        ungrabKeyOn(target, keyCode, modifiers);
        xcb_flush(connection);
    }

    // A passive grab on an ancestor of the focus window (the root) would send the application
    // focus-out and focus-in events at each press, which GTK takes for a loss of focus: the grabs
    // are kept on the focus window itself.
    void followFocus(xcb_window_t focus) {
        xcb_window_t next = focus ? focus : root;
        if (next == target) return;
        for (const auto& grab : grabs) {
            grabKeyOn(next, grab.keyCode, grab.modifiers);
            ungrabKeyOn(target, grab.keyCode, grab.modifiers);
        }
        xcb_flush(connection);
        target = next;
    }

    // The focus window, asked at once (as the root's grab was checked); none for None, PointerRoot or
    // the root.
    xcb_window_t currentFocus() const {
        xcb_window_t focus = XCB_NONE;
        if (auto* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)) {
            focus = reply->focus;
            std::free(reply);
        }
        return focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == root ? XCB_NONE : focus;
    }

    const Grab* grabOf(xcb_keycode_t keyCode, std::uint16_t state) const {
        for (const auto& grab : grabs)
            if (grab.keyCode == keyCode && grab.modifiers == withoutLocks(state)) return &grab;
        return nullptr;
    }

    bool isGrabbedKey(xcb_keycode_t keyCode) const {
        for (const auto& grab : grabs)
            if (grab.keyCode == keyCode) return true;
        return false;
    }

    void keyWentUp(xcb_keycode_t keyCode) {
        if (!isGrabbedKey(keyCode) || !events.up) return;
        if (auto key = virtualKeyOfXKeyCode(keyCode)) events.up(*key);
    }

    // A press of a shortcut, by its passive grab or through The Input's grab: the handler runs,
    // then the keyboard goes on (frozen only when the passive grab took it). Whatever the handler
    // grabbed meanwhile keeps the keyboard.
    bool keyPressed(const xcb_key_press_event_t& key) {
        const Grab* grab = grabOf(key.detail, key.state);
        if (!grab) return false;
        GlobalShortcut shortcut = grab->shortcut;
        if (events.down) events.down(shortcut);
        if (xcb_connection_t* c = qtXcbConnection()) {
            xcb_allow_events(c, XCB_ALLOW_ASYNC_KEYBOARD, key.time);
            xcb_flush(c);
        }
        return true;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
            case XCB_KEY_PRESS: return keyPressed(*reinterpret_cast<xcb_key_press_event_t*>(event));
            // While a grab of ours holds the keyboard the server sends us no raw events, the core ones
            // instead (detectable auto-repeat: none for a held key).
            case XCB_KEY_RELEASE:
                keyWentUp(reinterpret_cast<xcb_key_release_event_t*>(event)->detail);
                return false;
            case XCB_GE_GENERIC: {
                auto* raw = reinterpret_cast<RawKeyEvent*>(event);
                if (!xinputOpcode || raw->extension != xinputOpcode || raw->eventType != kXIRawKeyRelease) return false;
                keyWentUp(static_cast<xcb_keycode_t>(raw->detail));
                return true;
            }
            default: return false;
        }
    }
};

std::shared_ptr<X11GlobalShortcuts> X11GlobalShortcuts::create() {
    xcb_connection_t* connection = qtXcbConnection();
    if (!connection || xcb_connection_has_error(connection)) return nullptr;
    auto state = std::make_unique<State>();
    state->connection = connection;
    state->root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    state->target = state->root;
    state->numLockMask = numLockMaskOf(connection);
    askForDetectableAutoRepeat(connection);
    state->xinputOpcode = selectRawKeyReleases(connection, state->root);
    QCoreApplication::instance()->installNativeEventFilter(state.get());
    state->focusFollower = X11FocusFollower::open(
        [s = state.get()](unsigned long focus) { s->followFocus(static_cast<xcb_window_t>(focus)); });
    return std::shared_ptr<X11GlobalShortcuts>(new X11GlobalShortcuts(std::move(state)));
}

X11GlobalShortcuts::X11GlobalShortcuts(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11GlobalShortcuts::~X11GlobalShortcuts() {
    // Without Qt its connection is gone, and with it every grab made on it.
    if (!qtXcbConnection()) return;
    QCoreApplication::instance()->removeNativeEventFilter(state_.get());
    for (const auto& grab : state_->grabs) state_->ungrabKey(grab.keyCode, grab.modifiers);
}

void X11GlobalShortcuts::setKeyEvents(KeyEvents events) { state_->events = std::move(events); }

GlobalShortcutGrab X11GlobalShortcuts::grab(const GlobalShortcut& shortcut) {
    auto& s = *state_;
    auto keyCode = xKeyCodeOfVirtualKey(static_cast<CGKeyCode>(shortcut.keyCode));
    if (!keyCode || xcb_connection_has_error(s.connection)) return GlobalShortcutGrab::unavailable;
    auto code = static_cast<xcb_keycode_t>(*keyCode);
    auto modifiers = static_cast<std::uint16_t>(xStateOfEventFlags(shortcut.modifiers));
    std::vector<xcb_void_cookie_t> cookies;
    for (auto variant : s.lockVariants())
        cookies.push_back(xcb_grab_key_checked(s.connection, 0, s.root, static_cast<std::uint16_t>(modifiers | variant),
                                               code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_SYNC));
    bool taken = false, failed = false;
    for (auto cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(s.connection, cookie)) {
            (error->error_code == kBadAccess ? taken : failed) = true;
            std::free(error);
        }
    }
    if (taken || failed) {
        // Some variants may have been granted: half a shortcut is none.
        s.ungrabKeyOn(s.root, code, modifiers);
        xcb_flush(s.connection);
        return taken ? GlobalShortcutGrab::taken : GlobalShortcutGrab::unavailable;
    }
    // The root's grab only asked whether another client holds the shortcut; it goes where the focus is
    // now, which the follower may not have heard of yet (the focus moved a moment ago).
    s.followFocus(s.currentFocus());
    if (s.target != s.root) {
        s.grabKeyOn(s.target, code, modifiers);
        s.ungrabKeyOn(s.root, code, modifiers);
        xcb_flush(s.connection);
    }
    s.grabs.push_back({shortcut, code, modifiers});
    return GlobalShortcutGrab::grabbed;
}

void X11GlobalShortcuts::ungrab(const GlobalShortcut& shortcut) {
    auto& s = *state_;
    std::erase_if(s.grabs, [&](const State::Grab& grab) {
        if (grab.shortcut != shortcut) return false;
        s.ungrabKey(grab.keyCode, grab.modifiers);
        return true;
    });
}

}  // namespace swisky
