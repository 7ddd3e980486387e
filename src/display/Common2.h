#pragma once

#include <string>
#include <unordered_set>

namespace swisky {

// Applications whose non-activating panel stays up when they lose focus: for them the focused
// window of the focused application counts, not the frontmost application's main window.
namespace AppsWithNonActivatingPanelThatDoesNotHideAutomatically {
const std::unordered_set<std::string>& bundleIdentifiers();
}

}  // namespace swisky
