#pragma once

#include <cstdint>
#include <string_view>

namespace swisky {

// Where a toolkit needs a rule of its own, by the toolkit name its application reports on the bus.
// Everything else (roles, frames, texts) follows the general rules and measurements of the window.
struct AtspiToolkitRules {
    // Its object cache lists a window in one quick call, cheaper than walking it.
    bool quickObjectCache = false;
    // An entry's description holds its placeholder, not a tooltip.
    bool descriptionIsPlaceholder = false;
    // Reading all properties of an object at once (Properties.GetAll) crashes the application.
    bool crashesOnGetAll = false;
    // A push button with a menu comes with the push button's role number: only its role name
    // ("button menu") tells the two apart, so each push button is asked for it.
    bool menuButtonsArePushButtons = false;
    // Only windows carry the SHOWING state; the controls in them say VISIBLE only.
    bool showingOnlyOnWindows = false;
    // Widgets without a name of their own are named after their class ("GtkEntry").
    bool classNamesAsNames = false;
    // Check boxes and switches share one role number; only each object's role description tells
    // them apart, so that description is not shared by the role.
    bool switchesAreCheckBoxes = false;
    // Its entries answer a request for their text "up to the end" (end offset -1) with nothing: the
    // end is asked as the largest offset instead, which it clamps to the text's length.
    bool textEndByLargestOffset = false;
    // Its combo boxes lay their members out in a box (an editable one's entry lies two levels down):
    // their members are walked like any others', not only listed, so the entry's text is read.
    bool comboBoxMembersInABox = false;
    // A browser: its windows show the chosen tab's page as a web document.
    bool showsPagesAsDocuments = false;
    // A browser whose page document, while BUSY, may hold only part of the page (Chromium just
    // started); elsewhere a busy page is one still loading what it shows (an image), its members there.
    bool busyPagesArePartial = false;
    // A browser that names a page's controls only a while after a client first asks (Firefox).
    bool namesPagesLate = false;
    // Its controls are drawn inside their parents' frames, later members over earlier ones (Qt's
    // widgets), however far their own frames reach.
    bool membersDrawnInsideParents = false;

    // Whether one object's role description serves every object of its role.
    bool sharesRoleDescription(std::uint32_t role) const;
    // The end offset that asks an object for its whole text.
    std::int32_t wholeTextEnd() const;
};

// By the toolkit's name and version as its application reports them on the bus.
const AtspiToolkitRules& atspiToolkitRules(std::string_view toolkitName, std::string_view toolkitVersion);

}  // namespace swisky
