#pragma once

#include <algorithm>
#include <cmath>

namespace swisky {

// The values a Double setting allows, ends included. Every reader sees a stored value through
// `nearest`, so a settings file edited by hand (an opacity of 1e300, a text size of 1e5) reads the
// same in the engine, in The Input and on the settings window's sliders.
struct SettingRange {
    double minimum = 0;
    double maximum = 1;

    // The value itself when allowed, else the nearest end; one that is no finite number reads as the
    // fallback (brought into the range too), and as the minimum when that is no finite number either.
    double nearest(double value, double fallback) const {
        if (!std::isfinite(value)) value = fallback;
        if (!std::isfinite(value)) value = minimum;
        return std::clamp(value, minimum, maximum);
    }
};

}  // namespace swisky
