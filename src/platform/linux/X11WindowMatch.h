#pragma once

#include "platform/Geometry.h"

// Matching an accessible window to an X client window by their frames; no X or D-Bus calls here.

namespace swisky {

// How far apart two frames are: the differences of their origins and sizes added up.
double frameDistance(const CGRect& a, const CGRect& b);

}  // namespace swisky
