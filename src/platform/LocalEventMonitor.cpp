#include "platform/LocalEventMonitor.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>

#include "platform/KeyEvents.h"

namespace swisky {

// An application-wide event filter: it sees each key press before the widget it is meant for.
class LocalEventMonitorImpl final : public QObject {
public:
    explicit LocalEventMonitorImpl(LocalKeyDownHandler handler) : handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        // A key press reaches the window first, then the focused widget and its parents with the same
        // event: the window's sight is the one.
        if (!watched->isWindowType()) return false;
        CGEventRef cgEvent = CGEventOfKeyEvent(*static_cast<QKeyEvent*>(event));
        if (!cgEvent) return false;
        return handler_(cgEvent) == nullptr;
    }

private:
    LocalKeyDownHandler handler_;
};

LocalEventMonitor NSEventAddLocalMonitorForKeyDownEvents(LocalKeyDownHandler handler) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || !handler) return nullptr;
    auto monitor = std::make_shared<LocalEventMonitorImpl>(std::move(handler));
    application->installEventFilter(monitor.get());
    return monitor;
}

void NSEventRemoveMonitor(const LocalEventMonitor& monitor) {
    if (monitor && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(monitor.get());
}

}  // namespace swisky
