#pragma once

#include <optional>
#include <string_view>

#include "platform/Events.h"

namespace swisky {

// The button of a synthesised click.
enum class MouseButton { left, right };

constexpr std::string_view rawValue(MouseButton button) {
    return button == MouseButton::left ? "left" : "right";
}

constexpr std::optional<MouseButton> mouseButtonFromRawValue(std::string_view text) {
    if (text == "left") return MouseButton::left;
    if (text == "right") return MouseButton::right;
    return std::nullopt;
}

constexpr CGMouseButton cgMouseButton(MouseButton button) {
    return button == MouseButton::left ? CGMouseButton::left : CGMouseButton::right;
}

constexpr CGEventType mouseDownType(MouseButton button) {
    return button == MouseButton::left ? CGEventType::leftMouseDown : CGEventType::rightMouseDown;
}

constexpr CGEventType mouseUpType(MouseButton button) {
    return button == MouseButton::left ? CGEventType::leftMouseUp : CGEventType::rightMouseUp;
}

}  // namespace swisky
