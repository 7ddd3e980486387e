#include "platform/linux/x11/X11FocusFollower.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace swisky {

namespace {

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    auto* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

}  // namespace

struct X11FocusFollower::State {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t activeWindowAtom = 0;
    std::unique_ptr<QSocketNotifier> notifier;
    Changed changed;
    std::optional<unsigned> pendingQuery;  // the sequence of the focus query on its way
    bool askAgain = false;                 // a hint came while a query was on its way
    xcb_window_t watched = 0;              // the focus window whose changes are selected
    std::optional<xcb_window_t> reported;

    void watch(xcb_window_t window) {
        const std::uint32_t none = 0, changes = XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // Either window may be gone already: the error comes as an event and is dropped.
        if (watched) xcb_change_window_attributes(c, watched, XCB_CW_EVENT_MASK, &none);
        watched = window;
        if (watched) xcb_change_window_attributes(c, watched, XCB_CW_EVENT_MASK, &changes);
    }

    void ask() {
        if (pendingQuery) {
            askAgain = true;
            return;
        }
        pendingQuery = xcb_get_input_focus(c).sequence;
        xcb_flush(c);
    }

    bool isHint(const xcb_generic_event_t& event) const {
        switch (event.response_type & 0x7f) {
            case XCB_FOCUS_IN:
            case XCB_FOCUS_OUT: return true;
            case XCB_UNMAP_NOTIFY:
            case XCB_DESTROY_NOTIFY: return true;
            case XCB_PROPERTY_NOTIFY:
                return reinterpret_cast<const xcb_property_notify_event_t&>(event).atom == activeWindowAtom;
            default: return false;
        }
    }

    void answered(xcb_window_t focus) {
        if (focus == XCB_INPUT_FOCUS_POINTER_ROOT) focus = XCB_NONE;
        if (focus == root) focus = XCB_NONE;  // the root's own changes are selected already
        if (focus != watched) {
            watch(focus);
            // It may have moved on before the selection took effect.
            askAgain = true;
        }
        if (!askAgain && reported != focus) {
            reported = focus;
            if (changed) changed(focus);
        }
    }

    bool drain(xcb_generic_event_t* (*next)(xcb_connection_t*)) {
        bool hint = false;
        while (xcb_generic_event_t* event = next(c)) {
            hint = hint || isHint(*event);
            std::free(event);
        }
        return hint;
    }

    // Events first, then the answer; whatever reading for the answer brought along is taken from
    // the queue without reading again, so nothing is left unread behind a quiet socket.
    void read() {
        bool hint = false;
        for (;;) {
            hint = drain(xcb_poll_for_event) || hint;
            if (!pendingQuery) break;
            void* reply = nullptr;
            xcb_generic_error_t* error = nullptr;
            if (!xcb_poll_for_reply(c, *pendingQuery, &reply, &error)) {
                hint = drain(xcb_poll_for_queued_event) || hint;
                break;
            }
            pendingQuery.reset();
            std::optional<xcb_window_t> focus;
            if (reply) focus = static_cast<xcb_get_input_focus_reply_t*>(reply)->focus;
            std::free(reply);
            std::free(error);
            if (focus) answered(*focus);
            if (askAgain) {
                askAgain = false;
                ask();
            }
        }
        if (hint) ask();
        if (xcb_connection_has_error(c)) notifier->setEnabled(false);
    }
};

std::unique_ptr<X11FocusFollower> X11FocusFollower::open(Changed changed) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->c = c;
    state->root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    state->activeWindowAtom = internAtom(c, "_NET_ACTIVE_WINDOW");
    state->changed = std::move(changed);
    // The root hears of the focus going to or from None, PointerRoot or itself.
    const std::uint32_t rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_FOCUS_CHANGE;
    xcb_change_window_attributes(c, state->root, XCB_CW_EVENT_MASK, &rootEvents);
    state->notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c), QSocketNotifier::Read);
    QObject::connect(state->notifier.get(), &QSocketNotifier::activated, [s = state.get()] { s->read(); });
    state->ask();
    return std::unique_ptr<X11FocusFollower>(new X11FocusFollower(std::move(state)));
}

X11FocusFollower::X11FocusFollower(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11FocusFollower::~X11FocusFollower() {
    state_->notifier.reset();
    xcb_disconnect(state_->c);
}

}  // namespace swisky
