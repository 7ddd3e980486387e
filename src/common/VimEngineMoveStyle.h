#pragma once

namespace swisky {

// Whether a move, a yank or a visual selection works on characters or on whole lines.
enum class VimEngineMoveStyle { characterwise, linewise };

}  // namespace swisky
