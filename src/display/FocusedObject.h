#pragma once

#include <concepts>

namespace swisky {

// Anything The Input can be placed above: a record with its left edge `minX` and top edge `maxY`
// (bottom-left origin).
template <class T>
concept FocusedObject = requires(const T& object) {
    { object.minX } -> std::convertible_to<double>;
    { object.maxY } -> std::convertible_to<double>;
};

}  // namespace swisky
