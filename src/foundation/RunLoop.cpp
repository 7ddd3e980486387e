#include "foundation/RunLoop.h"

#include <cstdio>
#include <cstdlib>

namespace swisky {

namespace {
std::shared_ptr<RunLoop>& slot() {
    static std::shared_ptr<RunLoop> runLoop;
    return runLoop;
}
}  // namespace

RunLoop& RunLoop::main() {
    auto& runLoop = slot();
    if (!runLoop) {
        std::fputs("swisky: no run loop installed\n", stderr);
        std::abort();
    }
    return *runLoop;
}

void RunLoop::install(std::shared_ptr<RunLoop> runLoop) { slot() = std::move(runLoop); }

}  // namespace swisky
