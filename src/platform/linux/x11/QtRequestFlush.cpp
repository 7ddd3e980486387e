#include "platform/linux/x11/QtRequestFlush.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>

#include <xcb/xcb.h>

namespace swisky {

namespace {

// Looked up each time: the connection goes with the Qt application.
xcb_connection_t* qtConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

void flushQtRequestsBeforeEachWait() {
    static bool installed = false;
    QAbstractEventDispatcher* dispatcher = qGuiApp ? QAbstractEventDispatcher::instance(qGuiApp->thread()) : nullptr;
    if (installed || !dispatcher || !qtConnection()) return;
    installed = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] {
        if (xcb_connection_t* connection = qtConnection()) xcb_flush(connection);
    });
}

}  // namespace swisky
