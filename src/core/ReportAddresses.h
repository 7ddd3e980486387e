#pragma once

#include <optional>
#include <string>

namespace swisky {

// Where a problem report about an application goes: the project's new-issue page and its support
// mailbox, both set in the build (SWISKY_ISSUES_URL, SWISKY_SUPPORT_MAILBOX).
struct ReportAddress {
    // Followed by the encoded application name.
    std::string prefix;
    // Used when there is no name to add.
    std::string fallback;
};

ReportAddress issuePageAddress();
ReportAddress mailAddress();

// The name for a URL query value: percent-encoded except for the characters a query allows,
// always encoding '&', '=', '+' and '#', which would end or change the value. Absent for an empty name.
std::optional<std::string> percentEncodedForQuery(const std::string& name);

// The prefix followed by the encoded name when that forms a valid URL, else the fallback.
std::string reportURL(const ReportAddress& address, const std::optional<std::string>& encodedName);

}  // namespace swisky
