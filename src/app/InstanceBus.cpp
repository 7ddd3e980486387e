#include "app/InstanceBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLoggingCategory>

#include "app/CommandLine.h"
#include "platform/RunLoop.h"

Q_LOGGING_CATEGORY(swiskyInstance, "swisky.instance")

namespace swisky {

namespace {
constexpr int kForwardTimeoutMs = 3000;
constexpr qsizetype kMaxURLsPerCall = 16;
}  // namespace

InstanceBus::Forwarding InstanceBus::forward(const std::vector<std::string>& urls) {
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return Forwarding::noInstance;
    if (!bus.interface()->isServiceRegistered(kServiceName).value()) return Forwarding::noInstance;
    QDBusMessage call;
    if (urls.empty()) {
        call = QDBusMessage::createMethodCall(kServiceName, kObjectPath, kInterface, "Reopen");
    } else {
        QStringList list;
        for (const auto& url : urls) list << QString::fromStdString(url);
        call = QDBusMessage::createMethodCall(kServiceName, kObjectPath, kInterface, "OpenURLs");
        call << list;
    }
    auto reply = bus.call(call, QDBus::Block, kForwardTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage ? Forwarding::delivered : Forwarding::failed;
}

bool InstanceBus::claim() {
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    if (!bus.registerObject(kObjectPath, this, QDBusConnection::ExportScriptableSlots)) return false;
    if (bus.registerService(kServiceName)) return true;
    bus.unregisterObject(kObjectPath);
    return false;
}

// Anyone on the session bus may call: the list and each URL are bounded, and the work is queued so
// that the caller has its answer at once.
void InstanceBus::OpenURLs(const QStringList& urls) {
    std::vector<std::string> accepted;
    for (const auto& url : urls.mid(0, kMaxURLsPerCall)) {
        if (static_cast<std::size_t>(url.size()) > kMaxURLLength) {
            qCWarning(swiskyInstance, "a URL of %lld characters was refused", static_cast<long long>(url.size()));
            continue;
        }
        accepted.push_back(url.toStdString());
    }
    if (accepted.empty() || !urlsReceived) return;
    RunLoop::main().runSoon([this, accepted] { urlsReceived(accepted); });
}

void InstanceBus::Reopen() {
    if (!reopenReceived) return;
    RunLoop::main().runSoon([this] { reopenReceived(); });
}

}  // namespace swisky
