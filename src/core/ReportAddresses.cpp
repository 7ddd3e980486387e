#include "core/ReportAddresses.h"

#include <QByteArray>
#include <QUrl>

namespace swisky {

ReportAddress issuePageAddress() {
    const std::string page = SWISKY_ISSUES_URL;
    return {page + "?title=not+working+on+", page};
}

ReportAddress mailAddress() {
    const std::string message = std::string("mailto:") + SWISKY_SUPPORT_MAILBOX + "?subject=";
    return {message + "not%20working%20on%20",
            message + "not%20working%20on%20an%20application%20Swisky%20could%20not%20determine"};
}

std::optional<std::string> percentEncodedForQuery(const std::string& name) {
    if (name.empty()) return std::nullopt;
    // Unreserved characters stay as they are anyway; these are the rest of what a query allows.
    static const QByteArray keptInQuery = "!$'()*,/:;?@";
    return QByteArray::fromStdString(name).toPercentEncoding(keptInQuery).toStdString();
}

std::string reportURL(const ReportAddress& address, const std::optional<std::string>& encodedName) {
    if (encodedName) {
        auto text = address.prefix + *encodedName;
        if (QUrl(QString::fromStdString(text), QUrl::StrictMode).isValid()) return text;
    }
    return address.fallback;
}

}  // namespace swisky
