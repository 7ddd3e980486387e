#include "platform/linux/X11WindowMatch.h"

#include <cmath>

namespace swisky {

double frameDistance(const CGRect& a, const CGRect& b) {
    return std::abs(a.origin.x - b.origin.x) + std::abs(a.origin.y - b.origin.y) +
           std::abs(a.size.width - b.size.width) + std::abs(a.size.height - b.size.height);
}

}  // namespace swisky
