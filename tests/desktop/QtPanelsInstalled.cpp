#include "QtPanelsInstalled.h"

#include <memory>

#include "platform/linux/QtPanelBackend.h"

namespace swisky::desktop {

QtPanelsInstalled::QtPanelsInstalled() : original_(Platform::current().backends()) {
    if (original_.panels) return;
    auto backends = original_;
    backends.panels = std::make_shared<QtPanelBackend>();
    Platform::install(backends);
}

QtPanelsInstalled::~QtPanelsInstalled() { Platform::install(original_); }

}  // namespace swisky::desktop
