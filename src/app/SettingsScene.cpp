#include "app/SettingsScene.h"

#include <QAction>

#include "core/OpenSettingsWindow.h"
#include "platform/ApplicationActions.h"
#include "settings/SettingsView.h"

namespace swisky {

SettingsScene::SettingsScene() : commands_(appCommands(NSApplication::systemMajorVersion())) {
    responder_ = NSApplication::addActionResponder(showSettingsWindowAction(), [this] { showSettingsWindow(); });
}

SettingsScene::~SettingsScene() { NSApplication::removeActionResponder(responder_); }

void SettingsScene::showSettingsWindow() {
    if (!window_) {
        window_ = std::make_unique<SettingsView>();
        installCommands();
        window_->centreOnScreen();
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

// The menus' items act anywhere in Swisky through their key equivalents: there is no menu bar of
// the application to hold them.
void SettingsScene::installCommands() {
    for (const auto& menu : commands_)
        for (const auto& item : menu.items) {
            auto* action = new QAction(QString::fromStdString(item.title), window_.get());
            action->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key(QChar(item.keyEquivalent).toUpper().unicode())));
            action->setShortcutContext(Qt::ApplicationShortcut);
            QObject::connect(action, &QAction::triggered, action, item.action);
            window_->addAction(action);
        }
}

}  // namespace swisky
