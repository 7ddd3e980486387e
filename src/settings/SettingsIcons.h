#pragma once

#include <QIcon>

namespace swisky {

// The pictures of the settings tabs.
enum class SettingsSymbol { gearshape, magnifyingglass, mouth, mappin, wandAndStars };

// The desktop's icon theme's picture when it has one that can be drawn, else our own drawing.
QIcon settingsTabIcon(SettingsSymbol symbol);
// Our own drawing alone.
QIcon drawnSettingsIcon(SettingsSymbol symbol);

}  // namespace swisky
