#include "platform/linux/SessionBusNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace swisky {

namespace {

constexpr const char* kNotificationPath = "/app/swisky/Notifications";
constexpr const char* kNotificationInterface = "app.swisky.Notifications";
constexpr const char* kNotificationSignal = "Posted";

}  // namespace

void postSessionBusNotification(const std::string& name) {
    auto signal = QDBusMessage::createSignal(kNotificationPath, kNotificationInterface, kNotificationSignal);
    signal << QString::fromStdString(name);
    QDBusConnection::sessionBus().send(signal);
}

void DistributedNotificationRelay::connectToBus() {
    if (connected_) return;
    connected_ = QDBusConnection::sessionBus().connect(QString(), kNotificationPath, kNotificationInterface,
                                                       kNotificationSignal, this, SLOT(posted(QString)));
}

void DistributedNotificationRelay::posted(const QString& name) {
    auto wanted = name.toStdString();
    auto snapshot = observers;  // a handler may remove observers
    for (auto& [token, observer] : snapshot)
        if (observer.first == wanted && observers.count(token)) observer.second();
}

}  // namespace swisky
