#pragma once

#include <functional>
#include <mutex>

#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace swisky {

// Whether the desktop's accessibility is switched on (org.a11y.Status IsEnabled on the session bus),
// switching it on, and a callback on every change of it. Changes arrive on the main thread.
class AtspiTrustWatcher : public QObject {
    Q_OBJECT
public:
    AtspiTrustWatcher();

    static bool isEnabled();
    static bool enable();

    // Runs on the main thread each time the switch changes.
    void setChangeHandler(std::function<void()> handler);

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    std::mutex mutex_;
    std::function<void()> handler_;
};

}  // namespace swisky
