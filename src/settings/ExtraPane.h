#pragma once

#include "settings/SettingsPane.h"

namespace swisky {

// Six behaviour switches, each with a note that explains it.
class ExtraPane : public SettingsPane {
public:
    explicit ExtraPane(QWidget* parent = nullptr);
};

}  // namespace swisky
