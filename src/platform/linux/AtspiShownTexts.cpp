#include "platform/linux/AtspiShownTexts.h"

#include <algorithm>
#include <cctype>

#include "platform/linux/AtspiFrames.h"
#include "platform/linux/AtspiRoles.h"

namespace swisky {

namespace {

using NodeMap = std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>;

constexpr std::string_view kObjectMarker = "\xEF\xBF\xBC";  // U+FFFC
constexpr std::uint32_t kStaticRole = 116;

bool isShowing(const AtspiNode& node) { return atspiState::has(node.states, atspiState::showing); }

bool isStaticText(const AtspiNode& node) { return node.role == atspiRole::label || node.role == kStaticRole; }

// Roles whose text is their name or text (labels, paragraphs, static texts).
bool showsItsName(const AtspiNode& node) {
    return valueSourceOf(node.role, node.states, node.childCount) == AtspiValueSource::name;
}

bool isControlWithLabel(const AtspiNode& node) {
    switch (node.role) {
        case atspiRole::pushButton:
        case atspiRole::toggleButton:
        case atspiRole::checkBox:
        case atspiRole::radioButton:
        case atspiRole::link:
        case atspiRole::menuItem:
        case 8:   // check menu item
        case 37:  // page tab
        case 45:  // radio menu item
            return true;
        default:
            return false;
    }
}

const std::string& shownText(const AtspiNode& node) { return node.name.empty() ? node.text : node.name; }

bool isBlank(std::string_view text) {
    std::string rest = withoutObjectMarkers(std::string(text));
    return std::all_of(rest.begin(), rest.end(), [](unsigned char c) { return std::isspace(c); });
}

// "Page _1" shows as "Page 1": underscores that mark a mnemonic are not drawn.
std::string withoutMnemonics(const std::string& name) {
    std::string shown;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '_' && i + 1 < name.size()) {
            if (name[i + 1] == '_') ++i;  // "__" draws one underscore
            else continue;
        }
        shown += name[i];
    }
    return shown;
}

bool isNearFrame(const AtspiNode& a, const AtspiNode& b) {
    if (!hasUsableExtents(a) || !hasUsableExtents(b)) return false;
    auto near = [](double x, double y) { return x - y <= 2 && y - x <= 2; };
    return near(a.extents.minX(), b.extents.minX()) && near(a.extents.minY(), b.extents.minY()) &&
           near(a.extents.width(), b.extents.width()) && near(a.extents.height(), b.extents.height());
}

std::vector<AtspiNode*> showingChildren(const AtspiNode& node, NodeMap& nodes) {
    std::vector<AtspiNode*> children;
    for (const auto& ref : node.children) {
        auto found = nodes.find(ref);
        if (found != nodes.end() && found->second.has(AtspiField::states) && isShowing(found->second))
            children.push_back(&found->second);
    }
    return children;
}

// The control's one label, when it is the control's text: named alike, or drawn in the control's place
// (where the control's own name is a placeholder such as GTK 4's "Tab").
AtspiNode* labelOfControl(const AtspiNode& control, NodeMap& nodes) {
    AtspiNode* label = nullptr;
    for (auto* child : showingChildren(control, nodes)) {
        if (!isStaticText(*child)) continue;
        if (label) return nullptr;  // two texts: both stay
        label = child;
    }
    if (!label || shownText(*label).empty()) return nullptr;
    const auto& text = shownText(*label);
    if (control.name.empty() || withoutMnemonics(control.name) == text || isNearFrame(control, *label)) return label;
    return nullptr;
}

void hide(AtspiNode& node, NodeMap& nodes) {
    node.states &= ~atspiState::bit(atspiState::showing);
    auto parent = nodes.find(node.parent);
    if (parent == nodes.end()) return;
    auto& siblings = parent->second;
    for (std::size_t i = 0; i < siblings.children.size() && i < siblings.childStates.size(); ++i)
        if (siblings.children[i] == node.ref) siblings.childStates[i] &= ~atspiState::bit(atspiState::showing);
}

}  // namespace

std::string withoutObjectMarkers(std::string text) {
    for (auto at = text.find(kObjectMarker); at != std::string::npos; at = text.find(kObjectMarker, at))
        text.erase(at, kObjectMarker.size());
    return text;
}

bool isWidgetClassName(std::string_view name) {
    if (name.size() < 4 || !name.starts_with("Gtk") || !std::isupper(static_cast<unsigned char>(name[3]))) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c); });
}

void settleShownTexts(NodeMap& nodes) {
    std::vector<AtspiNode*> hidden;
    for (auto& [ref, node] : nodes) {
        if (!node.has(AtspiField::states) || !isShowing(node)) continue;
        if (isControlWithLabel(node)) {
            if (auto* label = labelOfControl(node, nodes)) {
                node.name = shownText(*label);
                hidden.push_back(label);
            }
        } else if (showsItsName(node) && node.childCount == 0 && node.has(AtspiField::name) && isBlank(shownText(node)) &&
                   (!node.name.empty() || node.has(AtspiField::text))) {
            hidden.push_back(&node);
        } else if (showsItsName(node)) {
            auto children = showingChildren(node, nodes);
            node.textInChildren = std::any_of(children.begin(), children.end(),
                                              [](const AtspiNode* child) { return child->role == kStaticRole; });
        }
    }
    for (auto* node : hidden) hide(*node, nodes);
}

}  // namespace swisky
