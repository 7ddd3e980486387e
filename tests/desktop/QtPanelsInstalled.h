#pragma once

#include "platform/Platform.h"

namespace swisky::desktop {

// Our panels on the real desktop need a panel backend: while this lives, the Qt one is installed when
// the platform has none; the platform's own backends are put back when it ends.
class QtPanelsInstalled {
public:
    QtPanelsInstalled();
    ~QtPanelsInstalled();
    QtPanelsInstalled(const QtPanelsInstalled&) = delete;
    QtPanelsInstalled& operator=(const QtPanelsInstalled&) = delete;

private:
    Platform::Backends original_;
};

}  // namespace swisky::desktop
