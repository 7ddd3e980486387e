#include "core/URLCommand.h"

#include <QByteArray>
#include <QUrl>

namespace swisky {

namespace {
constexpr std::string_view kOpen = "swisky://openTheInput";
constexpr std::string_view kClose = "swisky://closeTheInput";
constexpr std::string_view kToggle = "swisky://toggleTheInput";
// The longest prefix of at most `bytes` that does not split a UTF-8 sequence.
std::string utf8Prefix(std::string text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

}  // namespace

URLCommand urlCommandFor(std::string_view absoluteString, bool theInputIsVisible) {
    if (absoluteString.starts_with(kOpen) && !theInputIsVisible) return URLCommand::open;
    if (absoluteString.starts_with(kClose) && theInputIsVisible) return URLCommand::close;
    if (absoluteString.starts_with(kToggle)) return URLCommand::toggle;
    return URLCommand::none;
}

bool namesAURLCommand(std::string_view url) {
    constexpr std::string_view kScheme = "swisky:";
    if (url.size() < kScheme.size()) return false;
    std::string normalized = std::string(kScheme) + std::string(url.substr(kScheme.size()));
    return normalized.starts_with(kOpen) || normalized.starts_with(kClose) || normalized.starts_with(kToggle);
}

bool urlCommandReadsWith(URLCommand command) { return command == URLCommand::open || command == URLCommand::toggle; }

std::optional<std::string> withQueryValue(std::string_view url) {
    QUrl parsed(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
    if (!parsed.isValid() || !parsed.hasQuery()) return std::nullopt;
    // Items split by hand: a "+" stays a "+", and an item without "=" is told apart from an empty value.
    const QByteArray query = parsed.query(QUrl::FullyEncoded).toUtf8();
    for (const QByteArray& item : query.split('&')) {
        qsizetype equals = item.indexOf('=');
        QByteArray name = equals < 0 ? item : item.left(equals);
        if (QByteArray::fromPercentEncoding(name) != "with") continue;
        if (equals < 0) return std::nullopt;
        return utf8Prefix(QByteArray::fromPercentEncoding(item.mid(equals + 1)).toStdString(), kMaxWithTextBytes);
    }
    return std::nullopt;
}

}  // namespace swisky
