#pragma once

#include "settings/SettingsPane.h"

namespace swisky {

// Where The Input opens, previewed by showing it there for a moment.
class PositionPane : public SettingsPane {
public:
    explicit PositionPane(QWidget* parent = nullptr);
};

}  // namespace swisky
