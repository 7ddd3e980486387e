#include "platform/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace swisky {

namespace {

class OpenFile {
public:
    explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
    ~OpenFile() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

bool isRegular(const struct stat& status) { return S_ISREG(status.st_mode); }

}  // namespace

std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit) {
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0 || !isRegular(named)) return std::nullopt;
    // What stands at the path may have been swapped since: O_NONBLOCK keeps a pipe put there from
    // holding the open, and the opened file is checked again.
    OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat opened {};
    if (file.descriptor() < 0 || ::fstat(file.descriptor(), &opened) != 0 || !isRegular(opened)) return std::nullopt;

    std::string text(limit, '\0');
    std::size_t filled = 0;
    while (filled < limit) {
        ssize_t got = ::read(file.descriptor(), text.data() + filled, limit - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    text.resize(filled);
    return text;
}

}  // namespace swisky
