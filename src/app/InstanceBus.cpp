#include "app/InstanceBus.h"

#include <QDBusConnection>
#include <QLoggingCategory>
#include <QObject>
#include <QStringList>
#include <QThread>

#include <dbus/dbus.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

#include "app/CommandLine.h"
#include "app/InstanceBusState.h"
#include "foundation/RunLoop.h"

Q_LOGGING_CATEGORY(swiskyInstance, "swisky.instance")

namespace swisky {

namespace {

constexpr int kForwardTimeoutMs = 3000;
constexpr qsizetype kMaxURLsPerCall = 16;

// The accepted URLs of a call: the list and each URL are bounded.
std::vector<std::string> acceptedURLs(const QStringList& urls) {
    std::vector<std::string> accepted;
    for (const auto& url : urls.mid(0, kMaxURLsPerCall)) {
        if (static_cast<std::size_t>(url.size()) > kMaxURLLength) {
            qCWarning(swiskyInstance, "a URL of %lld characters was refused", static_cast<long long>(url.size()));
            continue;
        }
        accepted.push_back(url.toStdString());
    }
    return accepted;
}

}  // namespace

// The object on the bus. It lives on a thread of its own, so that calls are answered there.
class InstanceBusObject final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.swisky.Application")
public:
    explicit InstanceBusObject(std::shared_ptr<InstanceBus::State> state) : state_(std::move(state)) {}

public slots:
    Q_SCRIPTABLE void OpenURLs(const QStringList& urls) {
        auto accepted = acceptedURLs(urls);
        if (!accepted.empty()) InstanceBus::State::offer(state_, InstanceRequest{std::move(accepted)});
    }
    Q_SCRIPTABLE void Reopen() { InstanceBus::State::offer(state_, InstanceRequest{}); }

private:
    std::shared_ptr<InstanceBus::State> state_;
};

// The bus thread and the object on it, for as long as the name is ours.
class InstanceBus::Endpoint {
public:
    explicit Endpoint(std::shared_ptr<State> state) : object_(new InstanceBusObject(std::move(state))) {
        thread_.setObjectName("swisky-instance-bus");
        object_->moveToThread(&thread_);
        QObject::connect(&thread_, &QThread::finished, object_, &QObject::deleteLater);
        thread_.start();
    }
    ~Endpoint() {
        auto bus = QDBusConnection::sessionBus();
        if (registered_) {
            bus.unregisterService(kServiceName);
            bus.unregisterObject(kObjectPath);
        }
        thread_.quit();
        thread_.wait();
    }
    bool claim() {
        auto bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return false;
        if (!bus.registerObject(kObjectPath, object_, QDBusConnection::ExportScriptableSlots)) return false;
        if (bus.registerService(kServiceName)) return registered_ = true;
        bus.unregisterObject(kObjectPath);
        return false;
    }

private:
    QThread thread_;
    InstanceBusObject* object_;
    bool registered_ = false;
};

InstanceBus::InstanceBus() : state_(std::make_shared<State>()) {}

InstanceBus::~InstanceBus() {
    endpoint_.reset();
    std::lock_guard lock(state_->mutex);
    state_->urlsReceived = nullptr;
    state_->reopenReceived = nullptr;
}

void InstanceBus::setURLsReceived(std::function<void(std::vector<std::string> urls)> received) {
    std::lock_guard lock(state_->mutex);
    state_->urlsReceived = std::move(received);
}

void InstanceBus::setReopenReceived(std::function<void()> received) {
    std::lock_guard lock(state_->mutex);
    state_->reopenReceived = std::move(received);
}

bool InstanceBus::claim() {
    endpoint_ = std::make_unique<Endpoint>(state_);
    if (endpoint_->claim()) return true;
    endpoint_.reset();
    return false;
}

namespace {

// A private connection to the session bus through libdbus: a second swisky needs neither a Qt
// application nor a display to hand over its request.
struct SessionBus {
    DBusConnection* connection = nullptr;
    DBusError error;

    SessionBus() {
        dbus_error_init(&error);
        connection = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
        if (connection) dbus_connection_set_exit_on_disconnect(connection, false);
    }
    ~SessionBus() {
        if (connection) {
            dbus_connection_close(connection);
            dbus_connection_unref(connection);
        }
        dbus_error_free(&error);
    }
    std::string errorText() const { return dbus_error_is_set(&error) && error.message ? error.message : "no answer"; }
};

// Another program's text for one line of ours: its line breaks and control characters become spaces,
// and it is cut to a length a line can hold.
std::string oneBoundedLine(const std::string& text) {
    constexpr std::size_t kMaxLength = 200;
    std::size_t end = std::min(text.size(), kMaxLength);
    // Whole characters: not cut inside one.
    while (end < text.size() && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    std::string line = text.substr(0, end);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    if (end < text.size()) line += "...";
    return line;
}

// libdbus refuses text that is not UTF-8: an argument's invalid bytes become replacement characters.
std::string validUTF8(const std::string& text) { return QString::fromUtf8(text).toStdString(); }

DBusMessage* requestMessage(const std::vector<std::string>& urls) {
    DBusMessage* message = dbus_message_new_method_call(InstanceBus::kServiceName, InstanceBus::kObjectPath,
                                                        InstanceBus::kInterface, urls.empty() ? "Reopen" : "OpenURLs");
    if (!message || urls.empty()) return message;
    DBusMessageIter arguments, list;
    dbus_message_iter_init_append(message, &arguments);
    bool appended = dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "s", &list);
    for (const auto& url : urls) {
        std::string text = validUTF8(url);
        const char* chars = text.c_str();
        appended = appended && dbus_message_iter_append_basic(&list, DBUS_TYPE_STRING, &chars);
    }
    appended = dbus_message_iter_close_container(&arguments, &list) && appended;
    if (appended) return message;
    dbus_message_unref(message);
    return nullptr;
}

}  // namespace

InstanceBus::ForwardingResult InstanceBus::forward(const std::vector<std::string>& urls) {
    SessionBus bus;
    if (!bus.connection || !dbus_bus_name_has_owner(bus.connection, kServiceName, &bus.error)) return {};
    DBusMessage* message = requestMessage(urls);
    if (!message) return {Forwarding::failed, "the request could not be written"};
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus.connection, message, kForwardTimeoutMs, &bus.error);
    dbus_message_unref(message);
    if (!reply) return {Forwarding::failed, oneBoundedLine(bus.errorText())};
    // Swisky's methods return nothing: an answer that carries anything comes from another program
    // that holds the name, and says nothing about the request.
    const std::string signature = dbus_message_get_signature(reply);
    dbus_message_unref(reply);
    if (!signature.empty())
        return {Forwarding::failed,
                "it answered with arguments of signature \"" + oneBoundedLine(signature) + "\", which Swisky never does"};
    return {Forwarding::delivered, {}};
}

}  // namespace swisky

#include "InstanceBus.moc"
