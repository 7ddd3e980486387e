#pragma once

#include "settings/SettingsPane.h"

class QGridLayout;
class QSlider;

namespace swisky {

// The menu-bar icon, the look of The Input, the Targets and the dimming.
class LooksPane : public SettingsPane {
public:
    explicit LooksPane(QWidget* parent = nullptr);

private:
    QWidget* theMenuBarIcon();
    QWidget* theInputMakeup();
    QWidget* theTargetsMakeup();
    QWidget* theBackgroundMakeup();
    void addSection(const char* title, QWidget* content, bool first = false);
};

// The two menu-bar icon settings applied to the live tray icon; nothing before the core has made it.
void applyMenuBarIconSettings();

}  // namespace swisky
