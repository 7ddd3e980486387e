#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QObject>
#include <QStringList>

namespace swisky {

// One Swisky per session: the first owns Swisky's name on the session bus and answers the others,
// which hand it their URLs (or ask it to reopen) and exit.
class InstanceBus final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.swisky.Application")
public:
    static constexpr const char* kServiceName = "app.swisky.Swisky";
    static constexpr const char* kObjectPath = "/app/swisky/Application";
    static constexpr const char* kInterface = "app.swisky.Application";

    enum class Forwarding { noInstance, delivered, failed };

    // Hands the URLs (none: a reopen) to the Swisky that owns the name, waiting a short while for
    // its answer. Needs a Qt application object.
    static Forwarding forward(const std::vector<std::string>& urls);

    // Takes the name and answers on it; false when another process holds it.
    bool claim();

    // Called on the main thread, after the caller has had its answer.
    std::function<void(std::vector<std::string> urls)> urlsReceived;
    std::function<void()> reopenReceived;

public slots:
    Q_SCRIPTABLE void OpenURLs(const QStringList& urls);
    Q_SCRIPTABLE void Reopen();
};

}  // namespace swisky
