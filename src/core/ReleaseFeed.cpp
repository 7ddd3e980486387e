#include "core/ReleaseFeed.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>
#include <charconv>

namespace swisky {

namespace {
constexpr std::size_t kMaxVersionParts = 8;
}  // namespace

std::optional<ReleaseInfo> parseReleaseFeed(const std::string& json) {
    auto document = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    if (!document.isObject()) return std::nullopt;
    auto object = document.object();
    auto version = object.value("version").toString().toStdString();
    auto page = QUrl(object.value("page").toString(), QUrl::StrictMode);
    if (!versionComponents(version)) return std::nullopt;
    if (!page.isValid() || (page.scheme() != "https" && page.scheme() != "http") || page.host().isEmpty())
        return std::nullopt;
    return ReleaseInfo{version, page.toString().toStdString()};
}

std::optional<std::vector<int>> versionComponents(const std::string& version) {
    std::vector<int> parts;
    const char* at = version.data();
    const char* end = at + version.size();
    while (true) {
        int part = 0;
        auto [next, error] = std::from_chars(at, end, part);
        if (error != std::errc{} || next == at || part < 0) return std::nullopt;
        parts.push_back(part);
        if (parts.size() > kMaxVersionParts) return std::nullopt;
        if (next == end) return parts;
        if (*next != '.') return std::nullopt;
        at = next + 1;
    }
}

bool isNewerVersion(const std::vector<int>& candidate, const std::vector<int>& current) {
    auto size = std::max(candidate.size(), current.size());
    for (std::size_t i = 0; i < size; ++i) {
        int a = i < candidate.size() ? candidate[i] : 0;
        int b = i < current.size() ? current[i] : 0;
        if (a != b) return a > b;
    }
    return false;
}

}  // namespace swisky
