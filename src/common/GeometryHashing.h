#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "common/HashCombine.h"
#include "foundation/Geometry.h"

namespace swisky {

// -0.0 == 0.0, so both must hash alike.
inline std::size_t hashOfCoordinate(double value) {
    return std::hash<std::uint64_t>{}(std::bit_cast<std::uint64_t>(value == 0 ? 0.0 : value));
}

}  // namespace swisky

template <>
struct std::hash<swisky::CGPoint> {
    std::size_t operator()(const swisky::CGPoint& point) const noexcept {
        std::size_t seed = 0;
        swisky::hashCombine(seed, swisky::hashOfCoordinate(point.x));
        swisky::hashCombine(seed, swisky::hashOfCoordinate(point.y));
        return seed;
    }
};

template <>
struct std::hash<swisky::CGSize> {
    std::size_t operator()(const swisky::CGSize& size) const noexcept {
        std::size_t seed = 0;
        swisky::hashCombine(seed, swisky::hashOfCoordinate(size.width));
        swisky::hashCombine(seed, swisky::hashOfCoordinate(size.height));
        return seed;
    }
};
