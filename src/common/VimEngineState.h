#pragma once

#include "common/AppFamily.h"
#include "common/VimEngineMoveStyle.h"

namespace swisky {

// What the text-editing engine remembers between keys.
struct VimEngineState {
    bool lastMoveBipped;
    AppFamily appFamily;
    VimEngineMoveStyle lastYankStyle;
    VimEngineMoveStyle visualStyle;
};

}  // namespace swisky
