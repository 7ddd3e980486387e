#include "platform/linux/atspi/AtspiToolkitRules.h"

#include <array>
#include <limits>
#include <utility>

#include "platform/linux/atspi/AtspiRoles.h"

namespace swisky {

namespace {

struct Entry {
    std::string_view namePrefix;
    std::string_view versionPrefix;
    AtspiToolkitRules rules;
};

// What each entry mends (the first entry that matches counts):
// - GTK 4 (4.8): sets SHOWING on windows only, so a walk that follows SHOWING found nothing in its
//   windows; it is walked, so that every state read passes through the rule. Its frames are relative to the
//   window: that is measured (windowRelativeOffset), not a rule. It names unnamed widgets after
//   their class ("GtkButton", "GtkSwitch"): that is no text a user sees, and typing "gtk" matched all. Its check boxes and switches
//   share the check box's role number: whichever was asked first gave all of them its role
//   description (every check button was a "switch" in one run). Its entries (not its text views)
//   answered every GetText(0, -1) with "": the typed text was never found. Its editable combo boxes
//   hold their entry in a box (no state marks them editable), and only their members' states were
//   read: they had no value.
// - GTK: its object cache answers a whole window in a few milliseconds (GTK 4 has no cache and
//   falls back to the walk by itself). Not used for the others: browsers keep their documents in
//   the cache (Firefox took seconds to list a page of 5,000 links), Qt answers with nothing.
// - Qt: puts an entry's placeholder where other toolkits put the tooltip; Qt 6.4 crashes
//   (segmentation fault) when asked for all properties of an object at once; its menu buttons are
//   push buttons by number (all push buttons took the menu button's role description); it reports
//   the whole frames of what its scroll areas, lists and tab bars scroll out of view, all showing
//   (a list's rows just outside it too).
// - Chromium, Gecko (Firefox): right after a start, a window shows its page before the page's
//   document is on the bus (see AtspiLatePage).
constexpr std::array kEntries{
    Entry{"GTK", "4.",
          {.showingOnlyOnWindows = true,
           .classNamesAsNames = true,
           .switchesAreCheckBoxes = true,
           .textEndByLargestOffset = true,
           .comboBoxMembersInABox = true}},
    Entry{"GTK", "", {.quickObjectCache = true}},
    Entry{"gtk", "", {.quickObjectCache = true}},
    Entry{"Qt", "", {.descriptionIsPlaceholder = true,
           .crashesOnGetAll = true,
           .menuButtonsArePushButtons = true,
           .membersDrawnInsideParents = true}},
    Entry{"qt", "", {.descriptionIsPlaceholder = true,
           .crashesOnGetAll = true,
           .menuButtonsArePushButtons = true,
           .membersDrawnInsideParents = true}},
    Entry{"Chromium", "", {.showsPagesAsDocuments = true, .busyPagesArePartial = true}},
    Entry{"Gecko", "", {.showsPagesAsDocuments = true, .namesPagesLate = true}},
};

}  // namespace

bool AtspiToolkitRules::sharesRoleDescription(std::uint32_t role) const {
    return !(switchesAreCheckBoxes && role == atspiRole::checkBox);
}

std::int32_t AtspiToolkitRules::wholeTextEnd() const {
    return textEndByLargestOffset ? std::numeric_limits<std::int32_t>::max() : -1;
}

const AtspiToolkitRules& atspiToolkitRules(std::string_view toolkitName, std::string_view toolkitVersion) {
    static const AtspiToolkitRules general;
    for (const auto& entry : kEntries) {
        if (toolkitName.starts_with(entry.namePrefix) && toolkitVersion.starts_with(entry.versionPrefix))
            return entry.rules;
    }
    return general;
}

}  // namespace swisky
