#include "platform/linux/LinuxScreens.h"

#include <algorithm>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace swisky {

namespace {

// A Qt rectangle (top-left origin) in bottom-left coordinates of a first screen of that height.
CGRect bottomLeftRect(const QRect& rect, double firstScreenHeight) {
    return CGRectMake(rect.x(), firstScreenHeight - (rect.y() + rect.height()), rect.width(), rect.height());
}

// The screen at the origin comes first; the others keep Qt's order.
QList<QScreen*> orderedScreens() {
    auto screens = QGuiApplication::screens();
    auto atOrigin = std::find_if(screens.begin(), screens.end(),
                                 [](QScreen* screen) { return screen->geometry().topLeft() == QPoint(0, 0); });
    if (atOrigin != screens.end()) std::rotate(screens.begin(), atOrigin, atOrigin + 1);
    return screens;
}

}  // namespace

std::vector<NSScreen> desktopScreens() {
    auto qtScreens = orderedScreens();
    std::vector<NSScreen> result;
    if (qtScreens.isEmpty()) return result;
    double firstHeight = qtScreens.first()->geometry().height();
    for (auto* screen : qtScreens)
        result.push_back({bottomLeftRect(screen->geometry(), firstHeight),
                          bottomLeftRect(screen->availableGeometry(), firstHeight)});
    return result;
}

std::optional<NSScreen> desktopMainScreen() {
    auto qtScreens = orderedScreens();
    auto all = desktopScreens();
    if (all.empty()) return std::nullopt;
    QPoint pointer = QCursor::pos();
    for (int i = 0; i < qtScreens.size(); ++i)
        if (qtScreens[i]->geometry().contains(pointer)) return all[static_cast<std::size_t>(i)];
    return all.front();
}

}  // namespace swisky
