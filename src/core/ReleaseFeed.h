#pragma once

#include <optional>
#include <string>
#include <vector>

namespace swisky {

// The newest release as the feed names it: {"version": "1.2.0", "page": "https://..."}.
struct ReleaseInfo {
    std::string version;
    std::string page;
    bool operator==(const ReleaseInfo&) const = default;
};

// Absent unless the text is a JSON object whose version is a dotted version and whose page is an
// http or https address (the only kind Swisky opens for a feed).
std::optional<ReleaseInfo> parseReleaseFeed(const std::string& json);

// "1.10.2" as {1, 10, 2}; absent for anything but dot-separated decimal numbers.
std::optional<std::vector<int>> versionComponents(const std::string& version);

// Whether `candidate` is a later version than `current`; missing trailing parts count as 0.
bool isNewerVersion(const std::vector<int>& candidate, const std::vector<int>& current);

}  // namespace swisky
