#include "platform/linux/X11GlobalShortcuts.h"

#include "platform/linux/XcbRootConnection.h"

#include <xcb/xcb.h>
// The XKB header names a field "explicit", a C++ keyword.
#define explicit explicit_field
#include <xcb/xkb.h>
#undef explicit

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/RunLoop.h"
#include "platform/linux/EvdevKeyCodes.h"
#include "platform/linux/LinuxModifiers.h"
#include "platform/linux/ReaderWakeUp.h"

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

}  // namespace

struct X11GlobalShortcuts::State {
    struct Grab {
        GlobalShortcut shortcut;
        xcb_keycode_t keyCode = 0;
        std::uint16_t modifiers = 0;
    };

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    std::uint16_t numLockMask = 0;
    std::atomic<bool> stop{false};
    ReaderWakeUp wakeUp;
    std::thread reader;
    std::mutex mutex;  // grabs_, read by the reader thread
    std::vector<Grab> grabs;
    KeyEvents events;  // main thread only

    // Every combination of the lock modifiers, none included.
    std::vector<std::uint16_t> lockVariants() const {
        std::vector<std::uint16_t> variants{0, XCB_MOD_MASK_LOCK};
        if (numLockMask) variants.insert(variants.end(), {numLockMask, std::uint16_t(numLockMask | XCB_MOD_MASK_LOCK)});
        return variants;
    }

    std::uint16_t withoutLocks(std::uint16_t state) const {
        return state & ~(XCB_MOD_MASK_LOCK | numLockMask) & kXModifierBits;
    }

    void ungrabKey(xcb_keycode_t keyCode, std::uint16_t modifiers) {
        for (auto variant : lockVariants())
            xcb_ungrab_key(connection, keyCode, root, static_cast<std::uint16_t>(modifiers | variant));
        xcb_flush(connection);
    }

    static void deliver(const std::shared_ptr<State>& self, std::function<void(State&)> call) {
        RunLoop::main().runSoon([self, call = std::move(call)] {
            if (!self->stop) call(*self);
        });
    }

    void onKey(const std::shared_ptr<State>& self, bool down, xcb_keycode_t keyCode, std::uint16_t state) {
        if (!down) {
            if (auto key = virtualKeyOfXKeyCode(keyCode))
                deliver(self, [key = *key](State& s) {
                    if (s.events.up) s.events.up(key);
                });
            return;
        }
        std::optional<GlobalShortcut> pressed;
        {
            std::lock_guard lock(mutex);
            for (const auto& grab : grabs)
                if (grab.keyCode == keyCode && grab.modifiers == withoutLocks(state)) pressed = grab.shortcut;
        }
        if (pressed)
            deliver(self, [shortcut = *pressed](State& s) {
                if (s.events.down) s.events.down(shortcut);
            });
    }

    // The main thread's requests may read events into xcb's queue; it wakes the reader after each.
    static void run(const std::shared_ptr<State>& self) {
        int descriptor = xcb_get_file_descriptor(self->connection);
        while (!self->stop && !xcb_connection_has_error(self->connection)) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(self->connection)) {
                auto type = event->response_type & 0x7f;
                if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
                    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
                    self->onKey(self, type == XCB_KEY_PRESS, key->detail, key->state);
                }
                std::free(event);
            }
            self->wakeUp.waitFor(descriptor);
        }
    }
};

std::shared_ptr<X11GlobalShortcuts> X11GlobalShortcuts::create() {
    auto display = connectToRootWindow();
    if (!display) return nullptr;
    xcb_connection_t* connection = display->connection;
    auto state = std::make_shared<State>();
    state->connection = connection;
    state->root = display->root;
    state->numLockMask = numLockMaskOf(connection);
    askForDetectableAutoRepeat(connection);
    state->reader = std::thread([state] { State::run(state); });
    return std::shared_ptr<X11GlobalShortcuts>(new X11GlobalShortcuts(state));
}

X11GlobalShortcuts::X11GlobalShortcuts(std::shared_ptr<State> state) : state_(std::move(state)) {}

X11GlobalShortcuts::~X11GlobalShortcuts() {
    state_->stop = true;
    state_->wakeUp.wake();
    if (state_->reader.joinable()) state_->reader.join();
    // Closing the connection lets the server drop every grab made on it.
    xcb_disconnect(state_->connection);
    state_->connection = nullptr;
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
                                               code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    bool taken = false, failed = false;
    for (auto cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(s.connection, cookie)) {
            (error->error_code == kBadAccess ? taken : failed) = true;
            std::free(error);
        }
    }
    s.wakeUp.wake();
    if (taken || failed) {
        // Some variants may have been granted: half a shortcut is none.
        s.ungrabKey(code, modifiers);
        return taken ? GlobalShortcutGrab::taken : GlobalShortcutGrab::unavailable;
    }
    std::lock_guard lock(s.mutex);
    s.grabs.push_back({shortcut, code, modifiers});
    s.wakeUp.wake();
    return GlobalShortcutGrab::grabbed;
}

void X11GlobalShortcuts::ungrab(const GlobalShortcut& shortcut) {
    auto& s = *state_;
    std::lock_guard lock(s.mutex);
    std::erase_if(s.grabs, [&](const State::Grab& grab) {
        if (grab.shortcut != shortcut) return false;
        s.ungrabKey(grab.keyCode, grab.modifiers);
        return true;
    });
}

}  // namespace swisky
