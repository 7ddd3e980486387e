#include "platform/linux/x11/QtRequestFlush.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include "platform/linux/x11/QtXcbConnection.h"

namespace swisky {

void flushQtRequestsBeforeEachWait() {
    static bool installed = false;
    QAbstractEventDispatcher* dispatcher = qGuiApp ? QAbstractEventDispatcher::instance(qGuiApp->thread()) : nullptr;
    if (installed || !dispatcher || !qtXcbConnection()) return;
    installed = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] {
        if (xcb_connection_t* connection = qtXcbConnection()) xcb_flush(connection);
    });
}

}  // namespace swisky
