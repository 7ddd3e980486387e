#include <malloc.h>

#include "app/SwiskyApp.h"

// Each gathering runs on the thread pool, and glibc gives every thread that allocates an arena of
// its own, which keeps what was freed in it: resident memory grew by about 2.6 MB every 80
// openings after a warm-up (33 MB at start, 73 after 100). Two arenas keep it flat (0.1 MB).
constexpr int kMallocArenas = 2;

int main(int argc, char** argv) {
    mallopt(M_ARENA_MAX, kMallocArenas);
    return swisky::SwiskyApp::main(argc, argv);
}
