#include "settings/GeneralPane.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "storedsettings/Settings.h"
#include "core/ToggleWith.h"
#include "platform/LaunchAtLogin.h"
#include "settings/SettingControls.h"
#include "settings/SettingsText.h"
#include "settings/ShortcutRecorder.h"

namespace swisky {

GeneralPane::GeneralPane(QWidget* parent) : SettingsPane(parent) {
    setObjectName("GeneralPane");
    addSpace(1);
    column()->addWidget(superGeneral());
    addSpace(10);
    // An invisible divider: it keeps its place in the layout.
    addSpace(1);
    column()->addWidget(shortcutRow());
}

QWidget* GeneralPane::superGeneral() {
    auto* section = new QWidget(this);
    auto* stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);

    launchAtLogin_ = new QCheckBox(QStringLiteral("Launch at login"), section);
    launchAtLogin_->setObjectName("launchAtLogin");
    showLaunchAtLoginState();
    connect(launchAtLogin_, &QCheckBox::toggled, this, [this](bool on) {
        LaunchAtLogin::setEnabled(on);
        showLaunchAtLoginState();
    });
    stack->addWidget(launchAtLogin_);

    auto* updates = new QCheckBox(QStringLiteral("Automatically check for updates"), section);
    updates->setObjectName("automaticallyCheckForUpdates");
    bindToggle(updates, Settings::automaticallyChecksForUpdates());
    stack->addWidget(updates);

    auto* caption = footnoteLabel(
        "You may want to disable automatic checks if you're updating through other tools like your package manager.",
        section);
    caption->setContentsMargins(8, 0, 8, 0);
    stack->addWidget(caption);
    return section;
}

QWidget* GeneralPane::shortcutRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Start Swisking with:"), row);
    layout->addWidget(label, 0, Qt::AlignTop);
    auto* recorder = new ShortcutRecorder(toggleWith(), row);
    label->setBuddy(recorder->recordButton());
    label->setMinimumHeight(recorder->recordButton()->sizeHint().height());
    layout->addWidget(recorder, 1);
    return row;
}

void GeneralPane::showLaunchAtLoginState() {
    QSignalBlocker block(launchAtLogin_);
    launchAtLogin_->setChecked(LaunchAtLogin::isEnabled());
}

void GeneralPane::showEvent(QShowEvent* event) {
    showLaunchAtLoginState();
    SettingsPane::showEvent(event);
}

}  // namespace swisky
