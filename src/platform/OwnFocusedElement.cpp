#include "platform/OwnFocusedElement.h"

#include <unistd.h>

#include <QWidget>

namespace swisky::NSApplication {

std::optional<CGPoint> focusedElementPosition(pid_t pid, CGWindowID window) {
    if (pid != ::getpid() || window == 0) return std::nullopt;
    QWidget* found = QWidget::find(static_cast<WId>(window));
    if (!found) return std::nullopt;
    // The window's own focus, whichever of our windows is active now (The Input may be); a window
    // with nothing focused in it stands for itself.
    QWidget* topLevel = found->window();
    QWidget* focused = topLevel->focusWidget();
    if (!focused) focused = topLevel;
    QPoint topLeft = focused->mapToGlobal(QPoint(0, 0));
    return CGPoint{double(topLeft.x()), double(topLeft.y())};
}

}  // namespace swisky::NSApplication
