#include "platform/Platform.h"

#include <cstdio>
#include <cstdlib>

#include "platform/GlobalShortcutRegistry.h"

namespace swisky {

namespace {

class NoGlobalShortcuts final : public GlobalShortcutBackend {
public:
    void setKeyEvents(KeyEvents) override {}
    GlobalShortcutGrab grab(const GlobalShortcut&) override { return GlobalShortcutGrab::unavailable; }
    void ungrab(const GlobalShortcut&) override {}
};

std::unique_ptr<Platform>& slot() {
    static std::unique_ptr<Platform> platform;
    return platform;
}
}  // namespace

Platform::Platform(Backends backends) : backends_(std::move(backends)) {
    if (!backends_.globalShortcuts) backends_.globalShortcuts = std::make_shared<NoGlobalShortcuts>();
    globalShortcuts_ = std::make_unique<GlobalShortcutRegistry>(backends_.globalShortcuts);
}

Platform::~Platform() = default;

// The old platform goes first: its registry lets go of the backends (the shortcut backend's key
// events among them), which the new one may share.
void Platform::install(Backends backends) {
    slot().reset();
    slot().reset(new Platform(std::move(backends)));
}

Platform& Platform::current() {
    auto& platform = slot();
    if (!platform) {
        std::fputs("swisky: no platform backend installed\n", stderr);
        std::abort();
    }
    return *platform;
}

}  // namespace swisky
