#pragma once

#include <QWidget>

#include "settings/SettingsIcons.h"

class QTabWidget;

namespace swisky {

// The settings window's content: the five panes as tabs. The window takes the size of the pane shown.
// Every control writes its setting when it changes; nothing is kept to be saved when it closes.
class SettingsView : public QWidget {
public:
    explicit SettingsView(QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }

    // In the middle of the screen under the pointer; the window manager would put it anywhere, even
    // partly off the screen.
    void centreOnScreen();

private:
    void addPane(QWidget* pane, SettingsSymbol symbol, const char* title);
    void fitCurrentPane();
    void keepOnScreen();

    QTabWidget* tabs_;
};

}  // namespace swisky
