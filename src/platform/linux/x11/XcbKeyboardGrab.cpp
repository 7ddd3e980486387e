#include "platform/linux/x11/XcbKeyboardGrab.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/linux/x11/QtXcbConnection.h"


namespace swisky::XcbKeyboardGrab {

namespace {

struct Grab {
    QPointer<QWidget> window;
    xcb_window_t ours = 0;
    xcb_window_t grabWindow = 0;
    xcb_window_t focusWindow = 0;
};
Grab grab;

// Key events of the grab name the grab window; Qt only delivers those of its own windows.
class KeyEventRedirect final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (!grab.ours || eventType != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t type = event->response_type & ~0x80;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
        // The shortcuts' own presses were taken by their filter (X11GlobalShortcuts, on this connection).
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (grab.ours && key->event != grab.ours) {
            key->event = grab.ours;
            key->child = XCB_NONE;
        }
        return false;
    }
};

void installRedirect() {
    static std::unique_ptr<KeyEventRedirect> redirect;
    if (redirect || !qApp) return;
    redirect = std::make_unique<KeyEventRedirect>();
    qApp->installNativeEventFilter(redirect.get());
}

// Qt lets go of the keyboard when one of our popups closes (the search field's context menu): on
// this same connection, that ends our grab too, and the keys would go to the application under us.
// Once the last popup is gone, the keyboard is taken again on the window we had it on.
class PopupCloseWatch final : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Hide || !grab.ours || !object->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(object);
        if (widget->isWindow() && widget->windowType() == Qt::Popup && !QApplication::activePopupWidget()) takeBack();
        return false;
    }

private:
    static void takeBack() {
        xcb_connection_t* c = qtXcbConnection();
        if (!c) return;
        xcb_grab_keyboard(c, 0, grab.grabWindow, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_flush(c);
        if (grab.window && QApplication::activeWindow() != grab.window) QApplication::setActiveWindow(grab.window);
    }
};

void installPopupCloseWatch() {
    static std::unique_ptr<PopupCloseWatch> watch;
    if (watch || !qApp) return;
    watch = std::make_unique<PopupCloseWatch>();
    qApp->installEventFilter(watch.get());
}

// Once a popup of ours had the focus, Qt drops its focus window without ever counting the
// application inactive again (Qt's own bookkeeping; only its private API could set it right). Every
// focus change in our window then asks for its activation, which the window refuses with a warning
// and nothing else. That warning is dropped while we hold the keyboard; all others pass on.
QtMessageHandler& previousMessageHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

// The grab is the main thread's; messages may come from any thread.
bool isMainThread() { return qApp && QThread::currentThread() == qApp->thread(); }

void dropRefusedActivation(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (isMainThread() && grab.ours && type == QtWarningMsg && message.startsWith(QLatin1String("requestActivate() called for")) &&
        message.contains(QLatin1String("Qt::WindowDoesNotAcceptFocus")))
        return;
    if (QtMessageHandler previous = previousMessageHandler()) previous(type, context, message);
    else std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void installRefusedActivationFilter() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    previousMessageHandler() = qInstallMessageHandler(&dropRefusedActivation);
}

xcb_window_t currentFocus(xcb_connection_t* c) {
    xcb_window_t focus = XCB_NONE;
    if (auto* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)) {
        focus = reply->focus;
        std::free(reply);
    }
    // No focus, or focus following the pointer: grab on the root.
    if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT) {
        const xcb_setup_t* setup = xcb_get_setup(c);
        focus = xcb_setup_roots_iterator(setup).data->root;
    }
    return focus;
}

bool isOneOfOurWindows(xcb_window_t window) {
    const auto windows = QGuiApplication::allWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [window](QWindow* w) { return w->handle() && w->winId() == window; });
}

// A menu of ours opened over the window (the tray menu, say) grabs the keyboard on this same
// connection, replacing our grab; an ungrab now would end the menu's. The keyboard goes to the menu
// instead: the server lets that grab go by itself once the menu is closed and unmapped.
bool handOverToOpenMenu() {
    QWidget* menu = QApplication::activePopupWidget();
    if (!menu || !menu->isVisible() || !menu->windowHandle()) return false;
    return menu->windowHandle()->setKeyboardGrabEnabled(true);
}

}  // namespace

bool begin(QWidget* window) {
    xcb_connection_t* c = qtXcbConnection();
    if (!c || !window) return false;
    installRedirect();
    installPopupCloseWatch();
    installRefusedActivationFilter();
    const xcb_window_t ours = static_cast<xcb_window_t>(window->winId());
    // Our own window never has the focus; if it does (a grab left over), keep the one we had.
    xcb_window_t focus = currentFocus(c);
    if (focus == ours && grab.focusWindow) focus = grab.focusWindow;
    // Qt gives a key to the window of ours it last saw take the focus, whichever window the event
    // names. Over another of our windows (the settings window) the keyboard is therefore taken on
    // ours: the grab's focus move tells Qt that ours has it, and the ungrab gives it back.
    const xcb_window_t target = isOneOfOurWindows(focus) ? ours : focus;
    auto cookie = xcb_grab_keyboard(c, 0, target, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    // Answered before we go on, so that keys posted next (the select-all of a kept text) come to us.
    auto* reply = xcb_grab_keyboard_reply(c, cookie, nullptr);
    const bool grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    if (!grabbed) return false;
    grab = {window, ours, target, focus};
    QApplication::setActiveWindow(window);
    return true;
}

void end() {
    if (!grab.ours) return;
    if (xcb_connection_t* c = qtXcbConnection()) {
        if (!handOverToOpenMenu()) xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        xcb_flush(c);
    }
    if (grab.window && QApplication::activeWindow() == grab.window) QApplication::setActiveWindow(nullptr);
    grab = {};
}

bool isActive() { return grab.ours != 0; }

unsigned long focusWindow() { return grab.focusWindow; }

}  // namespace swisky::XcbKeyboardGrab
