#include "platform/linux/AtspiTrustWatcher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QThread>

#include "platform/linux/AtspiReply.h"

namespace swisky {

namespace {
constexpr const char* kService = "org.a11y.Bus";
constexpr const char* kPath = "/org/a11y/bus";
constexpr const char* kStatus = "org.a11y.Status";
constexpr int kTimeoutMs = 500;
}  // namespace

AtspiTrustWatcher::AtspiTrustWatcher() {
    // Signals are delivered through the main thread's event loop.
    if (auto* app = QCoreApplication::instance(); app && thread() != app->thread()) moveToThread(app->thread());
    QDBusConnection::sessionBus().connect(kService, kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged", this,
                                          SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
}

bool AtspiTrustWatcher::isEnabled() {
    auto message = QDBusMessage::createMethodCall(kService, kPath, "org.freedesktop.DBus.Properties", "Get");
    message << QString(kStatus) << QString("IsEnabled");
    auto reply = QDBusConnection::sessionBus().call(message, QDBus::Block, kTimeoutMs);
    return atspiReply::boolean(reply).value_or(false);
}

bool AtspiTrustWatcher::enable() {
    auto message = QDBusMessage::createMethodCall(kService, kPath, "org.freedesktop.DBus.Properties", "Set");
    message << QString(kStatus) << QString("IsEnabled") << QVariant::fromValue(QDBusVariant(true));
    auto reply = QDBusConnection::sessionBus().call(message, QDBus::Block, kTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void AtspiTrustWatcher::setChangeHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void AtspiTrustWatcher::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                          const QStringList& invalidated) {
    if (interface != kStatus) return;
    if (!changed.contains("IsEnabled") && !invalidated.contains("IsEnabled")) return;
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex_);
        handler = handler_;
    }
    if (handler) handler();
}

}  // namespace swisky
