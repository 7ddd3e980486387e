#pragma once

namespace swisky {

// Which key events a combination stands for.
enum class KeyCombinationAction {
    press,    // key-down only
    release,  // key-up only
    both,     // key-down, then key-up
};

}  // namespace swisky
