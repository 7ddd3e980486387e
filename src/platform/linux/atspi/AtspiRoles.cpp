#include "platform/linux/atspi/AtspiRoles.h"

#include <array>

namespace swisky {

namespace {

struct RoleRow {
    std::string_view atspiName;
    // The AX role; empty where the choice depends on states or surroundings (see axRoleOf).
    std::string_view axRole;
};

// Indexed by AT-SPI role number. Roles that only hold other elements are groups, so that the walk
// passes through them; roles with no AX counterpart keep a role text of their own (outside the
// roles Swisky tells apart, they are still offered as targets).
constexpr std::array<RoleRow, atspiRole::count> kRoles{{
    {"invalid", "AXUnknown"},                    // 0
    {"accelerator label", "AXStaticText"},       // 1
    {"alert", "AXWindow"},                       // 2 (message dialogs)
    {"animation", "AXImage"},                    // 3
    {"arrow", "AXImage"},                        // 4
    {"calendar", "AXGroup"},                     // 5
    {"canvas", "AXGroup"},                       // 6
    {"check box", "AXCheckBox"},                 // 7
    {"check menu item", "AXMenuItem"},           // 8
    {"color chooser", "AXColorWell"},            // 9
    {"column header", "AXButton"},               // 10 (headers sort when clicked)
    {"combo box", "AXComboBox"},                 // 11
    {"date editor", "AXDateField"},              // 12
    {"desktop icon", "AXImage"},                 // 13
    {"desktop frame", "AXGroup"},                // 14
    {"dial", "AXSlider"},                        // 15
    {"dialog", "AXWindow"},                      // 16
    {"directory pane", "AXGroup"},               // 17
    {"drawing area", "AXGroup"},                 // 18
    {"file chooser", "AXGroup"},                 // 19
    {"filler", "AXGroup"},                       // 20
    {"focus traversable", "AXGroup"},            // 21
    {"font chooser", "AXGroup"},                 // 22
    {"frame", "AXWindow"},                       // 23
    {"glass pane", "AXGroup"},                   // 24
    {"html container", "AXGroup"},               // 25
    {"icon", "AXImage"},                         // 26
    {"image", "AXImage"},                        // 27
    {"internal frame", "AXGroup"},               // 28
    {"label", "AXStaticText"},                   // 29
    {"layered pane", "AXGroup"},                 // 30
    {"list", "AXList"},                          // 31
    {"list item", ""},                           // 32
    {"menu", ""},                                // 33
    {"menu bar", "AXMenuBar"},                   // 34
    {"menu item", "AXMenuItem"},                 // 35
    {"option pane", "AXGroup"},                  // 36
    {"page tab", "AXRadioButton"},               // 37 (tabs are radio buttons of a tab group)
    {"page tab list", "AXTabGroup"},             // 38
    {"panel", "AXGroup"},                        // 39
    {"password text", "AXTextField"},            // 40
    {"popup menu", "AXMenu"},                    // 41
    {"progress bar", "AXProgressIndicator"},     // 42
    {"push button", "AXButton"},                 // 43
    {"radio button", "AXRadioButton"},           // 44
    {"radio menu item", "AXMenuItem"},           // 45
    {"root pane", "AXGroup"},                    // 46
    {"row header", "AXButton"},                  // 47
    {"scroll bar", "AXScrollBar"},               // 48
    {"scroll pane", "AXScrollArea"},             // 49
    {"separator", "AXSplitter"},                 // 50 (a line: never a target)
    {"slider", "AXSlider"},                      // 51
    {"spin button", "AXTextField"},              // 52 (an editable number field)
    {"split pane", "AXSplitGroup"},              // 53
    {"status bar", "AXGroup"},                   // 54
    {"table", "AXTable"},                        // 55
    {"table cell", "AXCell"},                    // 56
    {"table column header", "AXButton"},         // 57
    {"table row header", "AXButton"},            // 58
    {"tear off menu item", "AXMenuItem"},        // 59
    {"terminal", "AXTextArea"},                  // 60
    {"text", ""},                                // 61
    {"toggle button", "AXCheckBox"},             // 62
    {"tool bar", "AXToolbar"},                   // 63
    {"tool tip", "AXHelpTag"},                   // 64
    {"tree", "AXOutline"},                       // 65
    {"tree table", "AXOutline"},                 // 66
    {"unknown", "AXUnknown"},                    // 67
    {"viewport", "AXGroup"},                     // 68
    {"window", "AXWindow"},                      // 69
    {"extended", "AXUnknown"},                   // 70
    {"header", "AXGroup"},                       // 71
    {"footer", "AXGroup"},                       // 72
    {"paragraph", "AXStaticText"},               // 73
    {"ruler", "AXRuler"},                        // 74
    {"application", "AXApplication"},            // 75
    {"autocomplete", "AXComboBox"},              // 76
    {"edit bar", "AXTextField"},                 // 77
    {"embedded", "AXGroup"},                     // 78
    {"entry", ""},                               // 79
    {"chart", "AXImage"},                        // 80
    {"caption", "AXStaticText"},                 // 81
    {"document frame", "AXWebArea"},             // 82
    {"heading", "AXHeading"},                    // 83
    {"page", "AXGroup"},                         // 84
    {"section", "AXGroup"},                      // 85
    {"redundant object", "AXUnknown"},           // 86
    {"form", "AXGroup"},                         // 87
    {"link", "AXLink"},                          // 88
    {"input method window", "AXWindow"},         // 89
    {"table row", "AXRow"},                      // 90
    {"tree item", "AXRow"},                      // 91
    {"document spreadsheet", "AXTable"},         // 92
    {"document presentation", "AXGroup"},        // 93
    {"document text", "AXTextArea"},             // 94
    {"document web", "AXWebArea"},               // 95
    {"document email", "AXWebArea"},             // 96
    {"comment", "AXGroup"},                      // 97
    {"list box", "AXList"},                      // 98
    {"grouping", "AXGroup"},                     // 99
    {"image map", "AXImage"},                    // 100
    {"notification", "AXGroup"},                 // 101
    {"info bar", "AXGroup"},                     // 102
    {"level bar", "AXLevelIndicator"},           // 103
    {"title bar", "AXGroup"},                    // 104
    {"block quote", "AXGroup"},                  // 105
    {"audio", "AXGroup"},                        // 106
    {"video", "AXGroup"},                        // 107
    {"definition", "AXGroup"},                   // 108
    {"article", "AXGroup"},                      // 109
    {"landmark", "AXGroup"},                     // 110
    {"log", "AXGroup"},                          // 111
    {"marquee", "AXGroup"},                      // 112
    {"math", "AXGroup"},                         // 113
    {"rating", "AXSlider"},                      // 114
    {"timer", "AXStaticText"},                   // 115
    {"static", "AXStaticText"},                  // 116
    {"math fraction", "AXGroup"},                // 117
    {"math root", "AXGroup"},                    // 118
    {"subscript", "AXStaticText"},               // 119
    {"superscript", "AXStaticText"},             // 120
    {"description list", "AXList"},              // 121
    {"description term", "AXStaticText"},        // 122
    {"description value", "AXStaticText"},       // 123
    {"footnote", "AXStaticText"},                // 124
    {"content deletion", "AXGroup"},             // 125
    {"content insertion", "AXGroup"},            // 126
    {"mark", "AXGroup"},                         // 127
    {"suggestion", "AXGroup"},                   // 128
    {"push button menu", "AXMenuButton"},        // 129
}};

std::string_view textRole(std::uint64_t states) {
    return atspiState::has(states, atspiState::multiLine) ? "AXTextArea" : "AXTextField";
}

}  // namespace

std::string_view atspiRoleName(std::uint32_t role) {
    return role < kRoles.size() ? kRoles[role].atspiName : std::string_view{};
}

std::string_view axRoleOf(const AtspiRoleContext& context) {
    if (context.topLevel && context.role != atspiRole::application) return "AXWindow";
    switch (context.role) {
        case atspiRole::text:
        case atspiRole::entry:
            return textRole(context.states);
        case atspiRole::menu:
        case atspiRole::menuItem:
            // The entries of a menu bar are menus in GTK and menu items in Qt.
            return context.parentRole == atspiRole::menuBar ? "AXMenuBarItem" : "AXMenuItem";
        case atspiRole::pushButton:
            if (context.linkTarget) return "AXLink";
            break;
        case atspiRole::listItem:
            // A row of a list box holds its own controls; a bare item is a text to point at.
            return context.childCount > 0 ? "AXRow" : "AXStaticText";
        default:
            break;
    }
    if (context.role < kRoles.size() && !kRoles[context.role].axRole.empty()) return kRoles[context.role].axRole;
    return "AXUnknown";
}

AtspiValueSource valueSourceOf(std::uint32_t role, std::uint64_t states, int childCount) {
    (void)states;
    switch (role) {
        case atspiRole::text:
        case atspiRole::entry:
        case atspiRole::passwordText:
        case atspiRole::spinButton:
        case 60:  // terminal
        case 77:  // edit bar
        case 94:  // document text
            return AtspiValueSource::text;
        case atspiRole::slider:
        case atspiRole::progressBar:
        case atspiRole::scrollBar:
        case atspiRole::levelBar:
        case 15:   // dial
        case 114:  // rating
            return AtspiValueSource::number;
        case atspiRole::checkBox:
        case atspiRole::radioButton:
        case atspiRole::toggleButton:
            return AtspiValueSource::checkedState;
        case atspiRole::label:
        case 1:    // accelerator label
        case 73:   // paragraph
        case 81:   // caption
        case 116:  // static
            return AtspiValueSource::name;
        case atspiRole::listItem:
            return childCount > 0 ? AtspiValueSource::none : AtspiValueSource::name;
        case atspiRole::comboBox:
            return childCount > 0 ? AtspiValueSource::chosenItem : AtspiValueSource::none;
        default:
            return AtspiValueSource::none;
    }
}

bool isTableRole(std::uint32_t role) {
    return role == atspiRole::table || role == atspiRole::tree || role == atspiRole::treeTable || role == 92;
}

}  // namespace swisky
