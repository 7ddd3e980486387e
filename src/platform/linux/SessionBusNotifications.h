#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

#include <QObject>
#include <QString>

#include "platform/Workspace.h"

namespace swisky {

// System-wide notifications over the D-Bus session bus, as a signal of our own interface: every
// process that listens hears them, ours included.
void postSessionBusNotification(const std::string& name);

// Receives the notification signal of the session bus and hands it to the observers of its name.
// Main thread.
class DistributedNotificationRelay : public QObject {
    Q_OBJECT
public:
    std::map<ObserverToken, std::pair<std::string, std::function<void()>>> observers;

    // Subscribes to the signal once; tried again on the next call until the bus takes it.
    void connectToBus();

public slots:
    void posted(const QString& name);

private:
    bool connected_ = false;
};

}  // namespace swisky
