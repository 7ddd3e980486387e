#include "engine/HazeOverWindow.h"

#include "core/Settings.h"

namespace swisky {

HazeOverWindow::HazeOverWindow()
    : panel_(Panel::create()),
      hazeOverWindowStyle_(Settings::hazeOverWindowStyle()),
      hazeOverWindowOpacity_(Settings::hazeOverWindowOpacity()) {
    panel_->setBackgroundColor(Qt::black);
    panel_->setIgnoresMouseEvents(true);
}

HazeOverWindow::~HazeOverWindow() = default;

void HazeOverWindow::hazeOver() {}

void HazeOverWindow::apply(const CGRect&) {}

void HazeOverWindow::orderBelowFrontmostWindow(CGWindowID) {}

}  // namespace swisky
