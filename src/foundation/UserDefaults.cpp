#include "foundation/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <vector>

namespace swisky {

namespace {
std::shared_ptr<UserDefaults>& slot() {
    static std::shared_ptr<UserDefaults> defaults;
    return defaults;
}

std::mutex& slotMutex() {
    static std::mutex mutex;
    return mutex;
}

// The observers this thread is inside of, innermost last: an observer may remove itself.
thread_local std::vector<const void*> observersRunningHere;
}  // namespace

struct UserDefaults::Registration {
    Observer observer;
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
    bool removed = false;
};

std::optional<Value> UserDefaults::object(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void UserDefaults::set(const std::string& key, const Value& value) {
    if (value.isNull()) return remove(key);
    {
        std::lock_guard lock(mutex_);
        values_[key] = value;
        persist(key, value);
    }
    notify(key);
}

void UserDefaults::remove(const std::string& key) {
    {
        std::lock_guard lock(mutex_);
        if (values_.erase(key) == 0) return;
        persist(key, std::nullopt);
    }
    notify(key);
}

UserDefaults::Token UserDefaults::observe(Observer observer) {
    std::lock_guard lock(observersMutex_);
    auto token = nextToken_++;
    auto registration = std::make_shared<Registration>();
    registration->observer = std::move(observer);
    observers_[token] = std::move(registration);
    return token;
}

void UserDefaults::removeObserver(Token token) {
    std::shared_ptr<Registration> registration;
    {
        std::lock_guard lock(observersMutex_);
        auto it = observers_.find(token);
        if (it == observers_.end()) return;
        registration = std::move(it->second);
        observers_.erase(it);
    }
    std::unique_lock lock(registration->mutex);
    registration->removed = true;
    // Wait for calls on other threads; calls this thread is inside of end after we return. From
    // inside an observer call there is no waiting: two observers removing each other on two
    // threads would wait for each other forever.
    if (!observersRunningHere.empty()) return;
    registration->idle.wait(lock, [&] { return registration->running == 0; });
}

void UserDefaults::load(std::map<std::string, Value> values) {
    std::lock_guard lock(mutex_);
    values_ = std::move(values);
}

void UserDefaults::notify(const std::string& key) {
    std::vector<std::shared_ptr<Registration>> registrations;
    {
        std::lock_guard lock(observersMutex_);
        for (auto& [token, registration] : observers_) registrations.push_back(registration);
    }
    for (auto& registration : registrations) {
        {
            std::lock_guard lock(registration->mutex);
            if (registration->removed) continue;
            ++registration->running;
        }
        observersRunningHere.push_back(registration.get());
        struct EndCall {
            Registration& registration;
            ~EndCall() {
                observersRunningHere.pop_back();
                {
                    std::lock_guard lock(registration.mutex);
                    --registration.running;
                }
                registration.idle.notify_all();
            }
        } endCall{*registration};
        registration->observer(key);
    }
}

UserDefaults& UserDefaults::standard() { return *standardPointer(); }

std::shared_ptr<UserDefaults> UserDefaults::standardPointer() {
    std::lock_guard lock(slotMutex());
    auto& defaults = slot();
    if (!defaults) defaults = std::make_shared<MemoryUserDefaults>();
    return defaults;
}

void UserDefaults::install(std::shared_ptr<UserDefaults> defaults) {
    std::lock_guard lock(slotMutex());
    slot().swap(defaults);
}

// --- persistence -----------------------------------------------------------------------------

namespace {

QVariant toVariant(const Value& value) {
    if (auto b = std::get_if<bool>(&value.storage())) return *b;
    if (auto i = std::get_if<std::int64_t>(&value.storage())) return QVariant::fromValue<qlonglong>(*i);
    if (auto d = std::get_if<double>(&value.storage())) return *d;
    if (auto s = value.asText()) return QString::fromStdString(*s);
    return {};  // other kinds are never stored as settings
}

Value fromVariant(const QVariant& variant) {
    switch (variant.typeId()) {
        case QMetaType::Bool: return variant.toBool();
        case QMetaType::Int:
        case QMetaType::LongLong: return static_cast<long long>(variant.toLongLong());
        case QMetaType::Double: return variant.toDouble();
        case QMetaType::QString: return variant.toString().toStdString();
        default: return {};
    }
}

bool readJson(QIODevice& device, QSettings::SettingsMap& map) {
    auto document = QJsonDocument::fromJson(device.readAll());
    if (!document.isObject()) return true;  // an unreadable file reads as empty defaults
    auto object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        auto variant = it.value().toVariant();
        // JSON numbers come back as doubles; whole numbers stored as integers stay integers.
        map.insert(it.key(), variant);
    }
    return true;
}

bool writeJson(QIODevice& device, const QSettings::SettingsMap& map) {
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it) object.insert(it.key(), QJsonValue::fromVariant(it.value()));
    return device.write(QJsonDocument(object).toJson(QJsonDocument::Indented)) >= 0;
}

QSettings::Format jsonFormat() {
    static const QSettings::Format format = QSettings::registerFormat("json", readJson, writeJson);
    return format;
}

// A settings file that exists but cannot be read is moved aside before the store replaces it, so
// that whatever it held can still be looked at (or mended) by hand. An empty file held nothing.
void keepUnreadableFile(const QString& path) {
    QFileInfo info(path);
    if (!info.isFile() || info.size() == 0) return;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && QJsonDocument::fromJson(file.readAll()).isObject()) return;
    file.close();
    const QString kept = path + QStringLiteral(".unreadable");
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) == 0)
        std::fprintf(stderr, "swisky: the settings file %s could not be read; it is kept as %s, and Swisky starts "
                     "with its default settings\n", qPrintable(path), qPrintable(kept));
    else
        std::fprintf(stderr, "swisky: the settings file %s could not be read, nor kept aside; Swisky starts with "
                     "its default settings and replaces it at the first change\n", qPrintable(path));
}

}  // namespace

struct PersistentUserDefaults::Store {
    QSettings settings;
    explicit Store(const QString& path) : settings(path, jsonFormat()) {}
};

PersistentUserDefaults::PersistentUserDefaults(std::optional<std::string> path) {
    QString file = path ? QString::fromStdString(*path)
                        : QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                              "/swisky/defaults.json";
    QDir().mkpath(QFileInfo(file).absolutePath());
    keepUnreadableFile(file);
    store_ = std::make_unique<Store>(file);
    std::map<std::string, Value> values;
    for (const auto& key : store_->settings.allKeys()) {
        Value value = fromVariant(store_->settings.value(key));
        if (!value.isNull()) values[key.toStdString()] = value;
    }
    load(std::move(values));
}

PersistentUserDefaults::~PersistentUserDefaults() = default;

std::string PersistentUserDefaults::path() const { return store_->settings.fileName().toStdString(); }

void PersistentUserDefaults::persist(const std::string& key, const std::optional<Value>& value) {
    auto qkey = QString::fromStdString(key);
    if (value) store_->settings.setValue(qkey, toVariant(*value));
    else store_->settings.remove(qkey);
    store_->settings.sync();
}

}  // namespace swisky
