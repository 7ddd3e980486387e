#include "catalog/AppCatalog.h"

#include "catalog/AppCatalogRows.h"
#include "common/CanonicalText.h"

namespace swisky {

AppCatalog::AppCatalog() {
    for (const AppDetailSet& section : appCatalogSections()) apps_.insert(section.begin(), section.end());
}

const AppCatalog& AppCatalog::shared() {
    static const AppCatalog catalog;
    return catalog;
}

// A plain scan: one activation asks once, and bundle identifiers are unique even ignoring case,
// so the set's order never decides the answer.
std::optional<AppDetail> AppCatalog::appDetailForBundleIdentifier(
    const std::optional<std::string>& bundleIdentifier) const {
    if (!bundleIdentifier) return std::nullopt;
    for (const AppDetail& app : apps()) {
        if (canonicallyEqual(app.bundleIdentifier(), *bundleIdentifier)) return app;
    }
    return std::nullopt;
}

}  // namespace swisky
