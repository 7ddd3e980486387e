#include "platform/linux/AtspiAccessibility.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

#include "foundation/Tasks.h"
#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/X11WindowMatch.h"

// The front window's facts an opening asks for on the main thread, answered from what was read in
// the background and from the X server, without a call to the application.

namespace swisky {

namespace {

bool onMainThread() {
    auto* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

bool isKnownWindowAttribute(const std::string& attribute) {
    return attribute == "AXPosition" || attribute == "AXSize" || attribute == "AXFullScreen";
}

}  // namespace

std::optional<AtspiRef> AtspiAccessibility::readFrontWindow(const AtspiRef& app) {
    auto window = frontWindowOf(app);
    if (!window) return window;
    auto* connection = x11();
    auto pid = bus_->pidOf(app.bus);
    auto frame = extentsOf(*window);
    if (!connection || !pid || !frame) return window;
    if (auto x = nearestClientWindow(connection->clients(), *pid, *frame))
        frontWindows_.note(app.bus, {*window, *frame, x->id, x->frame});
    return window;
}

void AtspiAccessibility::readFrontWindowSoon(pid_t pid) {
    runTask(TaskPriority::low, [weak = weak_from_this(), pid](const TaskHandle&) {
        auto self = weak.lock();
        if (!self || !self->bus_->isConnected()) return;
        if (auto app = self->bus_->applicationOfPid(pid)) self->refreshFrontWindowSoon(*app);
    });
}

void AtspiAccessibility::refreshFrontWindowSoon(const AtspiRef& app) {
    auto weak = weak_from_this();
    if (weak.expired() || !frontWindows_.beginRefresh(app.bus, std::chrono::steady_clock::now())) return;
    runTask(TaskPriority::low, [weak, app](const TaskHandle&) {
        auto self = weak.lock();
        if (!self) return;
        self->readFrontWindow(app);
        self->frontWindows_.endRefresh(app.bus);
    });
}

std::optional<AtspiRef> AtspiAccessibility::knownFrontWindow(const AtspiRef& app) {
    if (!onMainThread()) return std::nullopt;
    refreshFrontWindowSoon(app);
    auto* connection = x11();
    auto pid = bus_->pidOf(app.bus);
    if (!connection || !pid) return std::nullopt;
    auto known = frontWindows_.front(app.bus, *pid, connection->stackedClients());
    if (!known) return std::nullopt;
    return known->window;
}

bool AtspiAccessibility::knownWindowAttributes(const AtspiRef& ref, const std::vector<std::string>& attributes,
                                               ValueList& values) {
    if (!onMainThread() || !std::all_of(attributes.begin(), attributes.end(), isKnownWindowAttribute)) return false;
    auto known = frontWindows_.find(ref);
    auto* connection = x11();
    if (!known || !connection) return false;
    auto now = connection->client(known->xWindow);
    if (!now || !now->viewable) return false;
    const auto frame = followedFrame(*known, now->frame);
    for (const auto& attribute : attributes) {
        if (attribute == "AXPosition") values.emplace_back(frame.origin);
        else if (attribute == "AXSize") values.emplace_back(frame.size);
        else values.emplace_back(coversScreen(now->frame, connection->rootSize()));
    }
    return true;
}

std::optional<X11WindowId> AtspiAccessibility::knownXWindow(const AtspiRef& ref) {
    if (!onMainThread()) return std::nullopt;
    auto known = frontWindows_.find(ref);
    auto* connection = x11();
    if (!known || !connection || !connection->client(known->xWindow)) return std::nullopt;
    return known->xWindow;
}

}  // namespace swisky
