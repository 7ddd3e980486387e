#pragma once

#include <string>
#include <vector>

namespace swisky {

// What the command line asks for. URLs are handed to the running Swisky (or to this one, once it runs).
struct CommandLine {
    enum class Action { run, help, version, usageError };
    Action action = Action::run;
    std::vector<std::string> urls;
    // For a usage error: what was wrong, in one line.
    std::string error;
};

// URLs longer than this are refused: no command needs more, and a text this long is no search.
inline constexpr std::size_t kMaxURLLength = 64 * 1024;

CommandLine parseCommandLine(const std::vector<std::string>& arguments);

std::string usageLine();
std::string helpText();
std::string versionText();

}  // namespace swisky
