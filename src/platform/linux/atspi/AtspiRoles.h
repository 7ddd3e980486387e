#pragma once

#include <cstdint>
#include <string_view>

namespace swisky {

// The AT-SPI role numbers this backend treats specially.
namespace atspiRole {
inline constexpr std::uint32_t alert = 2;
inline constexpr std::uint32_t checkBox = 7;
inline constexpr std::uint32_t comboBox = 11;
inline constexpr std::uint32_t dialog = 16;
inline constexpr std::uint32_t filler = 20;
inline constexpr std::uint32_t frame = 23;
inline constexpr std::uint32_t image = 27;
inline constexpr std::uint32_t label = 29;
inline constexpr std::uint32_t list = 31;
inline constexpr std::uint32_t listItem = 32;
inline constexpr std::uint32_t menu = 33;
inline constexpr std::uint32_t menuBar = 34;
inline constexpr std::uint32_t menuItem = 35;
inline constexpr std::uint32_t pageTab = 37;
inline constexpr std::uint32_t panel = 39;
inline constexpr std::uint32_t passwordText = 40;
inline constexpr std::uint32_t pushButton = 43;
inline constexpr std::uint32_t progressBar = 42;
inline constexpr std::uint32_t radioButton = 44;
inline constexpr std::uint32_t scrollBar = 48;
inline constexpr std::uint32_t separator = 50;
inline constexpr std::uint32_t slider = 51;
inline constexpr std::uint32_t spinButton = 52;
inline constexpr std::uint32_t table = 55;
inline constexpr std::uint32_t text = 61;
inline constexpr std::uint32_t toggleButton = 62;
inline constexpr std::uint32_t tree = 65;
inline constexpr std::uint32_t treeTable = 66;
inline constexpr std::uint32_t window = 69;
inline constexpr std::uint32_t application = 75;
inline constexpr std::uint32_t entry = 79;
inline constexpr std::uint32_t link = 88;
inline constexpr std::uint32_t documentWeb = 95;
inline constexpr std::uint32_t levelBar = 103;
inline constexpr std::uint32_t pushButtonMenu = 129;
inline constexpr std::uint32_t count = 130;
}  // namespace atspiRole

// The AT-SPI state bits this backend reads (bit n of the 64-bit state set).
namespace atspiState {
inline constexpr int active = 1;
inline constexpr int busy = 3;
inline constexpr int checked = 4;
inline constexpr int enabled = 8;
inline constexpr int focused = 12;
inline constexpr int multiLine = 17;
inline constexpr int pressed = 20;
inline constexpr int sensitive = 24;
inline constexpr int showing = 25;
inline constexpr int singleLine = 26;
inline constexpr int visible = 30;
inline constexpr int managesDescendants = 31;

inline constexpr bool has(std::uint64_t states, int bit) { return (states >> bit) & 1U; }
inline constexpr std::uint64_t bit(int n) { return std::uint64_t{1} << n; }
}  // namespace atspiState

// What decides an element's AX role besides its AT-SPI role.
struct AtspiRoleContext {
    std::uint32_t role = 0;
    std::uint64_t states = 0;
    // A direct child of its application: a window whatever its role says.
    bool topLevel = false;
    // The parent's AT-SPI role (a menu inside a menu bar is a menu-bar item).
    std::uint32_t parentRole = 0;
    int childCount = 0;
    // Its hyperlink leads somewhere. Browsers give every button the hyperlink interface, with no
    // target; a button with a target is a link drawn as a button (GTK's link buttons).
    bool linkTarget = false;
};

// The AX role text of an element.
std::string_view axRoleOf(const AtspiRoleContext& context);
// The English AT-SPI name of a role number ("push button"); empty when unknown.
std::string_view atspiRoleName(std::uint32_t role);

// Which interface answers "AXValue" for an element of that AT-SPI role.
// Where an element's value comes from; `chosenItem` is a combo box's selected item, shown in the box.
enum class AtspiValueSource { none, name, text, number, checkedState, chosenItem };
AtspiValueSource valueSourceOf(std::uint32_t role, std::uint64_t states, int childCount);

bool isTableRole(std::uint32_t role);

}  // namespace swisky
