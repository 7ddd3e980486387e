#pragma once

#include <vector>

#include "catalog/AppDetail.h"

namespace swisky {

// The catalog's rows in 27 sections: names beginning with a digit, then A to Z (case ignored).
// Built once, on first use.
const std::vector<AppDetailSet>& appCatalogSections();

}  // namespace swisky
