#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace swisky {

// The platform roles Swisky tells apart; every other role is someOtherShit.
enum class AccessibilityElementRole {
    button,
    checkBox,
    column,
    comboBox,
    group,
    heading,
    link,
    list,
    menuBarItem,
    opaqueProviderGroup,
    outline,
    row,
    scrollArea,
    scrollBar,
    splitGroup,
    splitter,
    staticText,
    table,
    tabGroup,
    textArea,
    textField,
    toolbar,
    radioButton,
    webArea,
    window,
    someOtherShit,
};

inline constexpr std::array<std::pair<AccessibilityElementRole, std::string_view>, 26> kAccessibilityElementRoles{{
    {AccessibilityElementRole::button, "AXButton"},
    {AccessibilityElementRole::checkBox, "AXCheckBox"},
    {AccessibilityElementRole::column, "AXColumn"},
    {AccessibilityElementRole::comboBox, "AXComboBox"},
    {AccessibilityElementRole::group, "AXGroup"},
    {AccessibilityElementRole::heading, "AXHeading"},
    {AccessibilityElementRole::link, "AXLink"},
    {AccessibilityElementRole::list, "AXList"},
    {AccessibilityElementRole::menuBarItem, "AXMenuBarItem"},
    {AccessibilityElementRole::opaqueProviderGroup, "AXOpaqueProviderGroup"},
    {AccessibilityElementRole::outline, "AXOutline"},
    {AccessibilityElementRole::row, "AXRow"},
    {AccessibilityElementRole::scrollArea, "AXScrollArea"},
    {AccessibilityElementRole::scrollBar, "AXScrollBar"},
    {AccessibilityElementRole::splitGroup, "AXSplitGroup"},
    {AccessibilityElementRole::splitter, "AXSplitter"},
    {AccessibilityElementRole::staticText, "AXStaticText"},
    {AccessibilityElementRole::table, "AXTable"},
    {AccessibilityElementRole::tabGroup, "AXTabGroup"},
    {AccessibilityElementRole::textArea, "AXTextArea"},
    {AccessibilityElementRole::textField, "AXTextField"},
    {AccessibilityElementRole::toolbar, "AXToolbar"},
    {AccessibilityElementRole::radioButton, "AXRadioButton"},
    {AccessibilityElementRole::webArea, "AXWebArea"},
    {AccessibilityElementRole::window, "AXWindow"},
    {AccessibilityElementRole::someOtherShit, "someOtherShit"},
}};

// The platform's role text of a role.
constexpr std::string_view rawValue(AccessibilityElementRole role) {
    return kAccessibilityElementRoles[static_cast<std::size_t>(role)].second;
}

// Exact, case-sensitive: any text that is none of the raw values gives no role.
std::optional<AccessibilityElementRole> accessibilityElementRoleFromRawValue(std::string_view text);

// What every "AXRole" reader makes of a role text: unknown roles are someOtherShit.
inline AccessibilityElementRole accessibilityElementRoleOrOther(std::string_view text) {
    return accessibilityElementRoleFromRawValue(text).value_or(AccessibilityElementRole::someOtherShit);
}

}  // namespace swisky

template <>
struct std::hash<swisky::AccessibilityElementRole> {
    std::size_t operator()(swisky::AccessibilityElementRole role) const noexcept {
        return std::hash<std::string_view>{}(swisky::rawValue(role));
    }
};
