#include "app/AppCommands.h"

#include <QApplication>
#include <QWidget>

#include <map>

#include "core/AppCore.h"
#include "core/OpenSettingsWindow.h"
#include "platform/Workspace.h"

namespace swisky {

std::vector<CommandMenu> appCommands(int systemMajorVersion) {
    if (systemMajorVersion >= 13) return {{"Swisky", {}}, {"File", {}}, {"Edit", {}}};
    return {
        {"Swisky", {{"Settings...", ',', openSettingsFromMenu}}},
        {"File", {{"Close", 'w', closeKeyWindow}}},
        {"Edit",
         {{"Cut", 'x', [] { sendEditAction("cut:"); }},
          {"Copy", 'c', [] { sendEditAction("copy:"); }},
          {"Paste", 'v', [] { sendEditAction("paste:"); }},
          {"Select All", 'a', [] { sendEditAction("selectAll:"); }}}},
    };
}

std::vector<CommandItem> windowCommands(const std::vector<CommandMenu>& commands) {
    auto bound = [&](char key) {
        for (const auto& menu : commands)
            for (const auto& item : menu.items)
                if (item.keyEquivalent == key) return true;
        return false;
    };
    std::vector<CommandItem> items;
    for (auto& item : std::vector<CommandItem>{{"Close", 'w', closeKeyWindow}, {"Quit Swisky", 'q', [] { NSApplication::terminate(); }}})
        if (!bound(item.keyEquivalent)) items.push_back(std::move(item));
    return items;
}

void openSettingsFromMenu() {
    if (!AppCore::shared().statusBarController) return;
    openSettingsWindow();
}

void closeKeyWindow() {
    if (QWidget* key = QApplication::activeWindow()) key->hide();
    NSApplication::hide();
}

void sendEditAction(const std::string& selector) {
    // The text controls' own slots for the actions.
    static const std::map<std::string, const char*> kSlots = {
        {"cut:", "cut"}, {"copy:", "copy"}, {"paste:", "paste"}, {"selectAll:", "selectAll"}};
    auto slot = kSlots.find(selector);
    QWidget* focused = QApplication::focusWidget();
    if (slot == kSlots.end() || !focused) return;
    QMetaObject::invokeMethod(focused, slot->second);
}

}  // namespace swisky
