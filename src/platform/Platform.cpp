#include "platform/Platform.h"

#include <cstdio>
#include <cstdlib>

namespace swisky {

namespace {
std::unique_ptr<Platform>& slot() {
    static std::unique_ptr<Platform> platform;
    return platform;
}
}  // namespace

void Platform::install(Backends backends) { slot().reset(new Platform(std::move(backends))); }

Platform& Platform::current() {
    auto& platform = slot();
    if (!platform) {
        std::fputs("swisky: no platform backend installed\n", stderr);
        std::abort();
    }
    return *platform;
}

}  // namespace swisky
