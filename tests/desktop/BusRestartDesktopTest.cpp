#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include "DesktopTestSupport.h"
#include "engine/SearchEngine.h"
#include "platform/Accessibility.h"
#include "foundation/UserDefaults.h"

namespace swisky::desktop {
namespace {

using Role = AccessibilityElementRole;

std::optional<QString> accessibilityBusAddress() {
    auto message = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
    auto reply = QDBusConnection::sessionBus().call(message, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    return reply.arguments().first().toString();
}

// The process that owns a name on a bus.
std::optional<pid_t> ownerOf(QDBusConnection bus, const QString& name) {
    auto message = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                  "GetConnectionUnixProcessID");
    message << name;
    auto reply = bus.call(message, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    return static_cast<pid_t>(reply.arguments().first().toUInt());
}

// The accessibility bus's own daemon: the child of the bus launcher that owns org.a11y.Bus.
std::optional<pid_t> busDaemonProcess() {
    auto launcher = ownerOf(QDBusConnection::sessionBus(), "org.a11y.Bus");
    if (!launcher) return std::nullopt;
    std::ifstream children("/proc/" + std::to_string(*launcher) + "/task/" + std::to_string(*launcher) + "/children");
    pid_t child = 0;
    if (!(children >> child)) return std::nullopt;
    return child;
}

bool stop(pid_t pid) {
    if (::kill(pid, SIGTERM) != 0) return false;
    return waitUntil([pid] { return ::kill(pid, 0) != 0; }, 10s);
}

bool samplesSaveIsFound() {
    auto elements = gatherAllElementsOf(SampleApp::shared().pid(), 10s);
    return elements && findTitled(*elements, Role::button, "Save");
}

// The accessibility bus restarting under a running Swisky (its daemon, and with it the address and
// every application's name): afterwards Swisky found no application again, for good, while a newly
// started reader found them all. (A restarted registry alone was always followed: the applications
// register with it again under the names they had.)
class BusRestartDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
        ASSERT_TRUE(SampleApp::shared().activate());
        // Two gatherings: the second one runs over the sample's private bus.
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(samplesSaveIsFound()) << "before the restart";
    }
};

TEST_F(BusRestartDesktopTest, TheApplicationsAreFoundAgainOnANewBus) {
    auto before = accessibilityBusAddress();
    auto daemon = busDaemonProcess();
    ASSERT_TRUE(before && daemon);
    ASSERT_TRUE(stop(*daemon));
    // Asking for the address starts the bus anew, as anyone's asking does; then accessibility is
    // switched on again, as the session did at its start.
    std::optional<QString> after;
    ASSERT_TRUE(waitUntil([&] { return (after = accessibilityBusAddress()) && after != before; }, 20s));
    // The new bus's launcher has accessibility off (this session keeps no settings): what the old one
    // said no longer counts.
    EXPECT_TRUE(waitUntil([] { return !AXIsProcessTrusted(); }, 10s));
    auto enable = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set");
    enable << QString("org.a11y.Status") << QString("IsEnabled") << QVariant::fromValue(QDBusVariant(true));
    QDBusConnection::sessionBus().call(enable, QDBus::Block, 5000);
    EXPECT_TRUE(waitUntil([] { return AXIsProcessTrusted(); }, 10s));
    // GTK does not come over to a new bus by itself: the sample starts again, as a user would start
    // an application. It gets a name the old bus had given too.
    SampleApp::stopShared();
    ASSERT_TRUE(SampleApp::shared().activate());
    EXPECT_TRUE(waitUntil(samplesSaveIsFound, 30s));
}

}  // namespace
}  // namespace swisky::desktop
