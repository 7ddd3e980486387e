#include "platform/linux/x11/ReaderWakeUp.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace swisky {

ReaderWakeUp::ReaderWakeUp() : eventFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ReaderWakeUp::~ReaderWakeUp() {
    if (eventFd_ >= 0) close(eventFd_);
}

void ReaderWakeUp::wake() {
    std::uint64_t one = 1;
    if (eventFd_ >= 0) (void)!write(eventFd_, &one, sizeof one);
}

void ReaderWakeUp::waitFor(int descriptor) {
    pollfd descriptors[2] = {{descriptor, POLLIN, 0}, {eventFd_, POLLIN, 0}};
    // Without an eventfd, fall back to looking again every 100 ms.
    poll(descriptors, eventFd_ >= 0 ? 2 : 1, eventFd_ >= 0 ? -1 : 100);
    std::uint64_t count = 0;
    if (eventFd_ >= 0) (void)!read(eventFd_, &count, sizeof count);
}

}  // namespace swisky
