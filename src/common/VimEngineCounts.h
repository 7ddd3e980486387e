#pragma once

#include <cstdint>

namespace swisky {

// Counts typed before an operator, a motion, a repeated change and a repeated find; each is 1 until
// a count is typed. Plain process-wide variables of the main thread.
inline std::int64_t vimOperatorCount = 1;
inline std::int64_t vimMotionCount = 1;
inline std::int64_t vimRepeatCount = 1;
inline std::int64_t vimFindRepeatCount = 1;

}  // namespace swisky
