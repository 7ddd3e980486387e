#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "accessibility/AXEngine2.h"
#include "accessibility/AccessibilityElement.h"
#include "storedsettings/Settings.h"
#include "storedsettings/FuzzyMatchingFlavor.h"
#include "foundation/Setting.h"

namespace swisky {

// The search settings and the accessibility reader. The settings are bindings, so every copy of
// the record reads and writes the same stored values, and a change in the settings window reaches
// the next search and gathering without anything being rebuilt.
struct SearchEngine {
    Setting<bool> searchIncludesAppMenus = Settings::searchIncludesAppMenus();
    Setting<bool> searchIncludesStatusItems = Settings::searchIncludesStatusItems();
    Setting<bool> searchIncludesNotifications = Settings::searchIncludesNotifications();
    Setting<bool> searchIncludesDock = Settings::searchIncludesDock();
    Setting<bool> searchIncludesTrafficLightButtons = Settings::searchIncludesTrafficLightButtons();
    Setting<FuzzyMatchingFlavor> fuzzyMatchingFlavor = Settings::fuzzyMatchingFlavor();
    Setting<bool> ignoreSafariTabsAndURLs = Settings::ignoreSafariTabsAndURLs();
    AXEngine2 axEngine;

    // The elements that match the text, in their order: none for an empty text, all for "*",
    // else those the stored flavour's matcher accepts.
    AccessibilityElementSet search(const AccessibilityElementSet& elements, const std::string& text) const;

    // Every blank-separated word of the text, folded, occurs in the element's folded textsWithRole.
    bool matchesClassic(const AccessibilityElement& element, const std::string& text) const;
    // Classic, else the typed characters as the initials of consecutive words of the element's texts
    // (for a text of at most InitialsPattern::kMaxCharacters characters).
    bool matchesExtended(const AccessibilityElement& element, const std::string& text) const;

    // --- gathering (SearchEngineGathering.cpp) ------------------------------------------------------

    // Every element one opening reads for the process (-1 when none is recorded): the window list is
    // probed, the five sources run in parallel on the thread pool, and their sets are merged in the
    // order app menus, status items, notifications, Dock, front window. Blocks until done, so it is
    // called from a pool task, never on the main thread. Every read ends within kGatheringDeadline of
    // the start: what the applications have not answered by then is left out.
    AccessibilityElementSet gatherAllElements(pid_t pid) const;
    // The front window's elements without traffic-light buttons and, when asked, the browser's tab and
    // address-field controls; without its menu bar while the App Menus are switched off.
    AccessibilityElementSet applicationElements(pid_t pid) const;
    static bool anyWindowMatches(const ValueList& windowList, std::string_view predicateFormat);
};

}  // namespace swisky
