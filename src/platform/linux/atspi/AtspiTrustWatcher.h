#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace swisky {

// The desktop's accessibility switches on the session bus (org.a11y.Status): whether accessibility
// is on, which is what "trusted" means here, and whether a screen reader runs. Both are asked
// often and change rarely, so each is read over D-Bus once and then kept up to date from the
// property-change signal; a callback runs on every change of the accessibility switch. Changes
// arrive on the main thread; the cached reads are safe from any thread.
class AtspiTrustWatcher : public QObject {
    Q_OBJECT
public:
    AtspiTrustWatcher();

    // Reads over D-Bus, bounded by a short timeout.
    static bool isEnabled();
    static bool enable();

    // The cached switches.
    bool isTrusted();
    bool isScreenReaderEnabled();

    // Switches accessibility on and records it at once, ahead of the signal.
    bool promptForTrust();

    // Runs on the main thread each time the switch changes.
    void setChangeHandler(std::function<void()> handler);

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    // The bus launcher started anew: its switches are read afresh.
    void launcherChanged(const QString& service, const QString& oldOwner, const QString& newOwner);

private:
    // A boolean property, unknown until first read; read again when a change names it without a value.
    struct CachedSwitch {
        const char* name;
        std::atomic<int> state{kUnknown};
        static constexpr int kUnknown = -1;
    };
    bool read(CachedSwitch& cached);
    void update(CachedSwitch& cached, const QVariantMap& changed, const QStringList& invalidated);
    void switchChanged();

    bool watching_ = false;
    CachedSwitch enabled_{"IsEnabled"};
    CachedSwitch screenReader_{"ScreenReaderEnabled"};
    std::mutex mutex_;
    std::function<void()> handler_;
};

}  // namespace swisky
