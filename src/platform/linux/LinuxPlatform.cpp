#include "platform/linux/LinuxPlatform.h"

#include "platform/Platform.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/QtPanelBackend.h"
#include "platform/linux/X11GlobalShortcuts.h"
#include "platform/linux/X11WindowServer.h"
#include "platform/linux/XkbKeyboardLayout.h"

namespace swisky {

void installLinuxPlatform() {
    auto workspace = std::make_shared<LinuxWorkspace>();
    std::weak_ptr<LinuxWorkspace> weakWorkspace = workspace;
    // Pointer locations flip by the first screen's height, as every bottom-left coordinate does.
    auto firstScreenHeight = [weakWorkspace]() -> double {
        auto workspace = weakWorkspace.lock();
        auto screens = workspace ? workspace->screens() : std::vector<NSScreen>{};
        return screens.empty() ? 0 : screens.front().frame.size.height;
    };
    Platform::Backends backends;
    backends.accessibility = std::make_shared<AtspiAccessibility>();
    backends.windowServer = std::make_shared<X11WindowServer>(X11Connection::open(), firstScreenHeight);
    backends.workspace = workspace;
    backends.keyboardLayout = std::make_shared<XkbKeyboardLayout>();
    backends.panels = std::make_shared<QtPanelBackend>();
    backends.globalShortcuts = X11GlobalShortcuts::create();
    Platform::install(std::move(backends));
}

}  // namespace swisky
