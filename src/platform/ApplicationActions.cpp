#include "platform/ApplicationActions.h"

#include <map>

namespace swisky::NSApplication {

namespace {

struct Responder {
    std::string action;
    std::function<void()> handler;
};

// Ordered by token, so the last registered comes last.
std::map<ObserverToken, Responder>& responders() {
    static std::map<ObserverToken, Responder> all;
    return all;
}

ObserverToken nextToken = 1;

}  // namespace

bool sendAction(const std::string& action) {
    auto& all = responders();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (it->second.action != action) continue;
        // A copy: the handler may remove its own registration.
        auto handler = it->second.handler;
        handler();
        return true;
    }
    return false;
}

ObserverToken addActionResponder(const std::string& action, std::function<void()> handler) {
    auto token = nextToken++;
    responders().emplace(token, Responder{action, std::move(handler)});
    return token;
}

void removeActionResponder(ObserverToken token) { responders().erase(token); }

}  // namespace swisky::NSApplication
