#pragma once

#include <memory>

#include "platform/PanelBackend.h"

namespace swisky {

// Our panels as frameless Qt top-level windows on X11. Level 0 is an ordinary window, a higher
// level stays on top; a click-through panel bypasses the window manager (its frame would catch
// the clicks). Translucency goes through the compositor when one runs; without one, the window
// is shaped to what it draws, partial transparency dithered, so nothing it covers is hidden. Either
// way a panel faded to nothing is unmapped.
class QtPanelBackend final : public PanelBackend {
public:
    std::unique_ptr<Panel> createPanel() override;
};

}  // namespace swisky
