#include "platform/linux/atspi/AtspiTrustWatcher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QThread>

#include "platform/linux/atspi/AtspiReply.h"

namespace swisky {

namespace {
constexpr const char* kService = "org.a11y.Bus";
constexpr const char* kPath = "/org/a11y/bus";
constexpr const char* kStatus = "org.a11y.Status";
constexpr int kTimeoutMs = 500;

bool readSwitch(const char* name) {
    auto message = QDBusMessage::createMethodCall(kService, kPath, "org.freedesktop.DBus.Properties", "Get");
    message << QString(kStatus) << QString(name);
    auto reply = QDBusConnection::sessionBus().call(message, QDBus::Block, kTimeoutMs);
    return atspiReply::boolean(reply).value_or(false);
}
}  // namespace

AtspiTrustWatcher::AtspiTrustWatcher() {
    // Signals are delivered through the main thread's event loop.
    if (auto* app = QCoreApplication::instance(); app && thread() != app->thread()) moveToThread(app->thread());
    watching_ = QDBusConnection::sessionBus().connect(kService, kPath, "org.freedesktop.DBus.Properties",
                                                      "PropertiesChanged", this,
                                                      SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    auto* launcher = new QDBusServiceWatcher(kService, QDBusConnection::sessionBus(),
                                             QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(launcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &AtspiTrustWatcher::launcherChanged);
}

bool AtspiTrustWatcher::isEnabled() { return readSwitch("IsEnabled"); }

bool AtspiTrustWatcher::enable() {
    auto message = QDBusMessage::createMethodCall(kService, kPath, "org.freedesktop.DBus.Properties", "Set");
    message << QString(kStatus) << QString("IsEnabled") << QVariant::fromValue(QDBusVariant(true));
    auto reply = QDBusConnection::sessionBus().call(message, QDBus::Block, kTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Without the signal a cached answer could go stale, so then every ask reads afresh.
bool AtspiTrustWatcher::read(CachedSwitch& cached) {
    int state = cached.state.load();
    if (watching_ && state != CachedSwitch::kUnknown) return state == 1;
    bool on = readSwitch(cached.name);
    if (watching_) {
        int expected = CachedSwitch::kUnknown;  // a signal that came meanwhile is newer
        cached.state.compare_exchange_strong(expected, on ? 1 : 0);
    }
    return on;
}

bool AtspiTrustWatcher::isTrusted() { return read(enabled_); }

bool AtspiTrustWatcher::isScreenReaderEnabled() { return read(screenReader_); }

bool AtspiTrustWatcher::promptForTrust() {
    bool switched = enable();
    if (switched) enabled_.state = 1;
    return switched;
}

void AtspiTrustWatcher::setChangeHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void AtspiTrustWatcher::update(CachedSwitch& cached, const QVariantMap& changed, const QStringList& invalidated) {
    if (auto found = changed.find(cached.name); found != changed.end()) cached.state = found->toBool() ? 1 : 0;
    else if (invalidated.contains(cached.name)) cached.state = CachedSwitch::kUnknown;
}

void AtspiTrustWatcher::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                          const QStringList& invalidated) {
    if (interface != kStatus) return;
    update(screenReader_, changed, invalidated);
    if (!changed.contains("IsEnabled") && !invalidated.contains("IsEnabled")) return;
    update(enabled_, changed, invalidated);
    switchChanged();
}

// A launcher started anew (the accessibility bus restarted) says afresh whether accessibility is on;
// nothing it said before counts, and the handler checks again.
void AtspiTrustWatcher::launcherChanged(const QString&, const QString&, const QString& newOwner) {
    if (newOwner.isEmpty()) return;
    enabled_.state = CachedSwitch::kUnknown;
    screenReader_.state = CachedSwitch::kUnknown;
    switchChanged();
}

void AtspiTrustWatcher::switchChanged() {
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex_);
        handler = handler_;
    }
    if (handler) handler();
}

}  // namespace swisky
