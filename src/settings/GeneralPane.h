#pragma once

#include "settings/SettingsPane.h"

class QCheckBox;

namespace swisky {

// The shortcut that opens The Input, launch at login and automatic update checks.
class GeneralPane : public SettingsPane {
public:
    explicit GeneralPane(QWidget* parent = nullptr);

    QCheckBox* launchAtLoginToggle() const { return launchAtLogin_; }

protected:
    // The entry may have been changed outside Swisky while the window was away.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* superGeneral();
    QWidget* shortcutRow();
    void showLaunchAtLoginState();

    QCheckBox* launchAtLogin_ = nullptr;
};

}  // namespace swisky
