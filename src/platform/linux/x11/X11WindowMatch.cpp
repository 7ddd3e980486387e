#include "platform/linux/x11/X11WindowMatch.h"

#include <cmath>
#include <limits>

namespace swisky {

double frameDistance(const CGRect& a, const CGRect& b) {
    return std::abs(a.origin.x - b.origin.x) + std::abs(a.origin.y - b.origin.y) +
           std::abs(a.size.width - b.size.width) + std::abs(a.size.height - b.size.height);
}

std::optional<X11ClientWindow> nearestClientWindow(const std::vector<X11ClientWindow>& clients, pid_t pid,
                                                   const CGRect& frame) {
    std::optional<X11ClientWindow> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto& client : clients) {
        if (client.pid != pid || !client.viewable) continue;
        double distance = frameDistance(client.frame, frame);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = client;
        }
    }
    return best;
}

std::optional<X11ClientWindow> nearestClientWindowInSize(const std::vector<X11ClientWindow>& clients, pid_t pid,
                                                         CGSize size, std::optional<X11WindowId> active) {
    std::optional<X11ClientWindow> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto& client : clients) {
        if (client.pid != pid || !client.viewable) continue;
        double distance = std::abs(client.area.width() - size.width) + std::abs(client.area.height() - size.height);
        bool better = distance < bestDistance || (distance == bestDistance && active && client.id == *active);
        if (!better) continue;
        bestDistance = distance;
        best = client;
    }
    return best;
}

bool coversScreen(const CGRect& frame, CGSize screen) {
    return frame.origin.x <= 0 && frame.origin.y <= 0 && frame.size.width >= screen.width &&
           frame.size.height >= screen.height;
}

}  // namespace swisky
