#pragma once

#include <optional>
#include <string>

#include "catalog/AppDetail.h"

namespace swisky {

// The constant catalog of applications that need a special accessibility attribute (and of many
// that do not), asked once per application activation.
class AppCatalog {
public:
    // Gathers every section of the table.
    AppCatalog();
    virtual ~AppCatalog() = default;

    // Built on first use, thread-safely, and never changed afterwards.
    static const AppCatalog& shared();

    virtual const AppDetailSet& apps() const { return apps_; }
    virtual AppDetailSet& apps() { return apps_; }

    // The row whose bundle identifier is the given one (exact, case-sensitive); absent for an
    // application without a bundle identifier or one that is not catalogued.
    virtual std::optional<AppDetail> appDetailForBundleIdentifier(
        const std::optional<std::string>& bundleIdentifier) const;

private:
    AppDetailSet apps_;
};

}  // namespace swisky
