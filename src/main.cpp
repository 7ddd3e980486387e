#include <malloc.h>

#include "app/SwiskyApp.h"

// Each gathering runs on the thread pool, and glibc gives every thread that allocates an arena of
// its own, which keeps what was freed in it: resident memory grew by about 2.6 MB every 80
// openings after a warm-up (33 MB at start, 73 after 100). Two arenas keep it flat (0.1 MB).
constexpr int kMallocArenas = 2;

// Painting a shaped window (no compositor) takes a few MB at a time for Qt's clip spans and the
// shape's images. glibc raises its mmap threshold to the size of the first such block freed, after
// which they come from the heap, and the heap, raised with them, was kept: 12-18 MB once, at some
// opening after the hundredth. A fixed threshold keeps them mapped, given back when freed.
constexpr int kMappedAllocationBytes = 1 << 20;

int main(int argc, char** argv) {
    mallopt(M_ARENA_MAX, kMallocArenas);
    mallopt(M_MMAP_THRESHOLD, kMappedAllocationBytes);
    return swisky::SwiskyApp::main(argc, argv);
}
