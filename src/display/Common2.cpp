#include "display/Common2.h"

namespace swisky::AppsWithNonActivatingPanelThatDoesNotHideAutomatically {

const std::unordered_set<std::string>& bundleIdentifiers() {
    static const std::unordered_set<std::string> identifiers{"com.apple.Spotlight", "com.culturedcode.ThingsMac"};
    return identifiers;
}

}  // namespace swisky::AppsWithNonActivatingPanelThatDoesNotHideAutomatically
