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
// the application to hold them. The window's own commands act while it is the active window.
void SettingsScene::installCommands() {
    auto install = [this](const CommandItem& item, Qt::ShortcutContext context) {
        auto* action = new QAction(QString::fromStdString(item.title), window_.get());
        action->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key(QChar(item.keyEquivalent).toUpper().unicode())));
        action->setShortcutContext(context);
        QObject::connect(action, &QAction::triggered, action, item.action);
        window_->addAction(action);
    };
    for (const auto& menu : commands_)
        for (const auto& item : menu.items) install(item, Qt::ApplicationShortcut);
    for (const auto& item : windowCommands(commands_)) install(item, Qt::WindowShortcut);
}

}  // namespace swisky
