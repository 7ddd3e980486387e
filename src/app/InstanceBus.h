#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace swisky {

// One Swisky per session: the first owns Swisky's name on the session bus and answers the others,
// which hand it their URLs (or ask it to reopen) and exit.
//
// Anyone on the session bus may call, as often as they like: calls are answered on a thread of
// their own, whatever the main thread is doing, and requests do not pile up. Of the requests that
// arrive before the main thread is free to carry one out, only the newest remains.
class InstanceBus {
public:
    static constexpr const char* kServiceName = "app.swisky.Swisky";
    static constexpr const char* kObjectPath = "/app/swisky/Application";
    static constexpr const char* kInterface = "app.swisky.Application";

    enum class Forwarding { noInstance, delivered, failed };
    struct ForwardingResult {
        Forwarding forwarding = Forwarding::noInstance;
        // Why the owner of the name did not take the request, in one line: an error it answered, no
        // answer in time, or an answer that is not Swisky's.
        std::string reason;
    };

    // Hands the URLs (none: a reopen) to the Swisky that owns the name, waiting a short while for
    // its answer. Needs no Qt application and no display.
    static ForwardingResult forward(const std::vector<std::string>& urls);

    InstanceBus();
    ~InstanceBus();
    InstanceBus(const InstanceBus&) = delete;
    InstanceBus& operator=(const InstanceBus&) = delete;

    // Takes the name and answers on it; false when another process holds it. Main thread.
    bool claim();

    // Called on the main thread, after the caller has had its answer.
    void setURLsReceived(std::function<void(std::vector<std::string> urls)> received);
    void setReopenReceived(std::function<void()> received);

    struct State;

private:
    class Endpoint;
    std::shared_ptr<State> state_;
    std::unique_ptr<Endpoint> endpoint_;
};

}  // namespace swisky
