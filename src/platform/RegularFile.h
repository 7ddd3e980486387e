#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace swisky {

// The first `limit` bytes of the file at the path, read only when it is a regular file (or a link to
// one). Anything else there (a named pipe, a device, a socket, a folder) is never read, and opening
// it never waits: an open() of a pipe with no writer would block until one comes. Absent when the
// path names no regular file or it cannot be read.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit);

}  // namespace swisky
