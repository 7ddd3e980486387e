#pragma once

#include <cstddef>
#include <optional>

namespace swisky {

// Where each move of the primary Target lands, as positions among `count` Targets. Absent means
// the move does nothing. The engine checks what a move needs (a primary index, a primary Target)
// before asking.
namespace TargetMoves {

// count / 2, the remainder dropped.
constexpr std::size_t middle(std::size_t count) { return count / 2; }

constexpr std::optional<std::size_t> next(std::size_t index, std::size_t count, bool cycling) {
    if (index + 1 < count) return index + 1;
    if (cycling && count > 0) return 0;
    return std::nullopt;
}

constexpr std::optional<std::size_t> previous(std::size_t index, std::size_t count, bool cycling) {
    if (index > 0) return index - 1;
    if (cycling && count > 0) return count - 1;
    return std::nullopt;
}

constexpr std::optional<std::size_t> first(std::size_t count) {
    return count > 0 ? std::optional<std::size_t>(0) : std::nullopt;
}

constexpr std::optional<std::size_t> last(std::size_t count) {
    return count > 0 ? std::optional<std::size_t>(count - 1) : std::nullopt;
}

constexpr std::optional<std::size_t> middleOf(std::size_t count) {
    return count > 0 ? std::optional<std::size_t>(middle(count)) : std::nullopt;
}

// Below the middle: to the middle; otherwise to the last. Never wraps.
constexpr std::optional<std::size_t> forwardHalfway(std::size_t index, std::size_t count) {
    return index < middle(count) ? middleOf(count) : last(count);
}

// At or below the middle: to the first; otherwise to the middle. Never wraps.
constexpr std::optional<std::size_t> backwardHalfway(std::size_t index, std::size_t count) {
    return index <= middle(count) ? first(count) : middleOf(count);
}

}  // namespace TargetMoves

}  // namespace swisky
