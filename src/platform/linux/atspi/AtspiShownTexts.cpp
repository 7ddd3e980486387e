#include "platform/linux/atspi/AtspiShownTexts.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <unordered_set>

#include "platform/linux/atspi/AtspiFrames.h"
#include "platform/linux/atspi/AtspiRoles.h"

namespace swisky {

namespace {

using NodeMap = std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>;

constexpr std::string_view kObjectMarker = "\xEF\xBF\xBC";  // U+FFFC
constexpr std::uint32_t kStaticRole = 116;
constexpr std::uint32_t kHeadingRole = 83;
constexpr std::uint32_t kParagraphRole = 73;
constexpr std::uint32_t kBlockQuoteRole = 105;
constexpr std::uint32_t kTableCellRole = 56;
// Appended to a block's path for the text it holds itself: a valid object path no toolkit uses.
constexpr std::string_view kOwnTextSuffix = "/own_text";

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
        case 10:  // column header
        case 37:  // page tab
        case 45:  // radio menu item
        case 47:  // row header
        case kTableCellRole:
        case 57:  // table column header
        case 58:  // table row header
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
        if (found != nodes.end() && found->second.has(AtspiField::states) && found->second.isShowing())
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

// A nameless cell that holds nothing but cells (GTK 3's tree view puts a row's expander and text
// renderers in one cell spanning the column): its members are what is drawn, each a Target, so it only
// holds them; else each row would be found twice, once as a nameless box.
bool holdsOnlyCells(const AtspiNode& cell, NodeMap& nodes) {
    if (cell.role != kTableCellRole || !cell.name.empty()) return false;
    auto showing = showingChildren(cell, nodes);
    return !showing.empty() && std::all_of(showing.begin(), showing.end(),
                                           [](const AtspiNode* child) { return child->role == kTableCellRole; });
}

bool isLayoutBox(const AtspiNode& node) { return node.role == atspiRole::panel || node.role == atspiRole::filler; }

// The labels a nameless control draws through the boxes that lay them out (GTK 4's font button shows
// "Sans Regular" and "12" two boxes down), in their order. Nothing when the control holds more than
// boxes and labels: its children are controls of their own.
std::vector<AtspiNode*> nestedLabels(const AtspiNode& control, NodeMap& nodes) {
    constexpr int kMaxDepth = 3;
    constexpr std::size_t kMaxLabels = 4;
    std::vector<AtspiNode*> labels;
    bool other = false;
    // A box listed again (under two parents, or its own ancestor) is looked into once.
    std::unordered_set<const AtspiNode*> seen{&control};
    auto visit = [&](auto& self, const AtspiNode& box, int depth) -> void {
        for (auto* child : showingChildren(box, nodes)) {
            if (!seen.insert(child).second) continue;
            if (isStaticText(*child) && child->childCount == 0) {
                if (!shownText(*child).empty()) labels.push_back(child);
            } else if (isLayoutBox(*child) && depth < kMaxDepth) {
                self(self, *child, depth + 1);
            } else if (!isLayoutBox(*child) && child->role != atspiRole::separator && child->role != atspiRole::image) {
                other = true;
            }
        }
    };
    visit(visit, control, 1);
    if (other || labels.size() > kMaxLabels) return {};
    return labels;
}

std::string joinedTexts(const std::vector<AtspiNode*>& labels) {
    std::string text;
    for (const auto* label : labels) text += (text.empty() ? "" : " ") + shownText(*label);
    return text;
}

// The entry of an editable combo box: a member (GTK 3) or inside a box of its own (GTK 4). A box
// listed again is looked into once.
const AtspiNode* entryOf(const AtspiNode& comboBox, NodeMap& nodes,
                         std::unordered_set<const AtspiNode*>& seen, int depth = 0) {
    constexpr int kMaxBoxes = 2;
    for (const auto* child : showingChildren(comboBox, nodes)) {
        if (child->role == atspiRole::text || child->role == atspiRole::entry) return child;
        if (isLayoutBox(*child) && depth < kMaxBoxes && seen.insert(child).second)
            if (const auto* entry = entryOf(*child, nodes, seen, depth + 1)) return entry;
    }
    return nullptr;
}

// An editable combo box shows what its entry holds (it has no chosen item then).
void takeTheTextOfItsEntry(AtspiNode& comboBox, NodeMap& nodes) {
    std::unordered_set<const AtspiNode*> seen{&comboBox};
    const auto* entry = entryOf(comboBox, nodes, seen);
    if (!entry || !entry->has(AtspiField::text) || entry->text.empty()) return;
    comboBox.chosenText = entry->text;
    comboBox.set(AtspiField::chosenItem);
    comboBox.set(AtspiField::chosenText);
}

}  // namespace

void stopShowing(AtspiNode& node, NodeMap& nodes) {
    node.states &= ~atspiState::bit(atspiState::showing);
    auto parent = nodes.find(node.parent);
    if (parent == nodes.end()) return;
    auto& siblings = parent->second;
    for (std::size_t i = 0; i < siblings.children.size() && i < siblings.childStates.size(); ++i)
        if (siblings.children[i] == node.ref) siblings.childStates[i] &= ~atspiState::bit(atspiState::showing);
}

namespace {

std::string trimmed(const std::string& text) {
    auto first = std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
    auto last = std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) { return std::isspace(c); }).base();
    return first < last ? std::string(first, last) : std::string();
}

// Where a block's own text is drawn (a heading's or a paragraph's frame spans the page's width): the
// text's frame where the toolkit told it and it lies in the block, else the block's. A block cut by
// the window's edge reports only its shown part (LibreOffice), while its text's frame is the whole
// line: the text's part inside the block is what is shown of it.
CGRect ownTextFrame(const AtspiNode& block) {
    const auto& text = block.textExtents;
    if (!block.has(AtspiField::textExtents) || text.size.width <= 0 || text.size.height <= 0) return block.extents;
    const CGPoint centre{text.origin.x + text.size.width / 2, text.origin.y + text.size.height / 2};
    if (CGRectContainsPoint(block.extents, centre)) return text;
    const auto shown = CGRectIntersection(block.extents, text);
    return shown.size.width > 0 && shown.size.height > 0 ? shown : block.extents;
}

// The static text standing for what a block holds itself, where that text is drawn; every fact is
// known, so that nothing of it is ever asked of the application.
AtspiNode ownTextOf(const AtspiNode& block, std::string text) {
    AtspiNode leaf;
    leaf.ref = {block.ref.bus, block.ref.path + std::string(kOwnTextSuffix)};
    for (int field = 0; field < static_cast<int>(AtspiField::count); ++field) leaf.set(static_cast<AtspiField>(field));
    leaf.role = kStaticRole;
    leaf.name = std::move(text);
    leaf.states = atspiState::bit(atspiState::showing) | atspiState::bit(atspiState::visible) |
                  atspiState::bit(atspiState::enabled);
    leaf.parent = block.ref;
    leaf.parentRole = block.role;
    leaf.extents = ownTextFrame(block);
    leaf.localizedRole = block.localizedRole;
    return leaf;
}

bool hasStaticChild(const std::vector<AtspiNode*>& children) {
    return std::any_of(children.begin(), children.end(), [](const AtspiNode* child) { return child->role == kStaticRole; });
}

// Runs of blanks as one blank, none at the ends, no object markers: texts compared as shown.
std::string normalized(const std::string& text) {
    std::string result;
    for (unsigned char c : withoutObjectMarkers(text)) {
        if (!std::isspace(c)) result += static_cast<char>(c);
        else if (!result.empty() && result.back() != ' ') result += ' ';
    }
    if (!result.empty() && result.back() == ' ') result.pop_back();
    return result;
}

// Chromium gives every run of plain text in a paragraph a static text child, which its text holds
// too; Firefox gives children only to its inline pieces (emphasis, links), whose texts its text
// leaves out (an object marker stands there), and the rest of the text is the paragraph's alone.
bool childrenHoldTheText(const AtspiNode& node, const std::vector<AtspiNode*>& showing) {
    // A line that holds nothing but its members (form fields, links; markers in its text) is theirs.
    if (!showing.empty() && node.name.empty() && node.has(AtspiField::text) && isBlank(node.text)) return true;
    if (!hasStaticChild(showing)) return false;
    if (!node.has(AtspiField::text) || node.text.empty()) return true;
    return std::any_of(showing.begin(), showing.end(), [&](const AtspiNode* child) {
        auto text = trimmed(shownText(*child));
        return child->role == kStaticRole && !text.empty() && node.text.find(text) != std::string::npos;
    });
}

// A list item's marker ("•", "1.", "b)") leading its text: drawn by the list, nothing to type.
std::string withoutListMarker(const std::string& text) {
    auto end = text.find(' ');
    auto first = text.substr(0, end);
    const bool bullet = first == "\xE2\x80\xA2" || first == "\xE2\x97\xA6" || first == "\xE2\x96\xAA" || first == "-";
    const bool numbered = first.size() >= 2 && first.size() <= 4 && (first.back() == '.' || first.back() == ')') &&
                          std::all_of(first.begin(), first.end() - 1, [](unsigned char c) { return std::isalnum(c); });
    if (!bullet && !numbered) return text;
    return end == std::string::npos ? std::string() : text.substr(end + 1);
}

// Whether a block holds text that none of its children holds (Firefox keeps a heading's text in the
// heading and makes only its links and emphases children; Chromium spells the whole text out in
// static runs and links). The list's marker does not count.
bool holdsTextOfItsOwn(const std::string& text, const std::vector<AtspiNode*>& showing) {
    auto rest = normalized(text);
    for (const auto* child : showing) {
        auto piece = normalized(shownText(*child));
        if (auto at = rest.find(piece); !piece.empty() && at != std::string::npos) rest.erase(at, piece.size());
    }
    rest = withoutListMarker(normalized(rest));
    return std::any_of(rest.begin(), rest.end(), [](unsigned char c) { return std::isalnum(c) || c >= 0x80; });
}

// Blocks the walk passes through whose own text is what a user reads: headings, block quotes, list
// items that hold more than a text (a link, an emphasis).
bool isTextBlock(const AtspiNode& node) {
    return node.role == kHeadingRole || node.role == kBlockQuoteRole ||
           (node.role == atspiRole::listItem && node.childCount > 0);
}

// A label around a form field that it names (a browser's <label>): the field carries the text, so the
// field is the one Target and the label only holds it.
bool namesTheFieldItHolds(const AtspiNode& label, const std::vector<AtspiNode*>& showing) {
    if (label.role != atspiRole::label) return false;
    auto text = normalized(shownText(label));
    return !text.empty() && std::any_of(showing.begin(), showing.end(), [&](const AtspiNode* child) {
        return !isStaticText(*child) && normalized(child->name) == text;
    });
}

// Blocks whose text has no child of its own get one (Chromium's have static texts already).
void giveBlocksTheirOwnText(NodeMap& nodes) {
    std::vector<AtspiNode> added;
    for (auto& [ref, node] : nodes) {
        if (!isTextBlock(node) || !node.has(AtspiField::states) || !node.isShowing() || !hasUsableExtents(node))
            continue;
        const auto& whole = node.name.empty() ? node.text : node.name;
        if (!holdsTextOfItsOwn(whole, showingChildren(node, nodes))) continue;
        auto text = trimmed(withoutObjectMarkers(whole));
        if (text.empty()) continue;
        added.push_back(ownTextOf(node, std::move(text)));
        node.childStates.resize(node.children.size());
        node.children.insert(node.children.begin(), added.back().ref);
        node.childStates.insert(node.childStates.begin(), added.back().states);
        node.childCount = static_cast<int>(node.children.size());
    }
    for (auto& leaf : added) nodes.emplace(leaf.ref, std::move(leaf));
}

}  // namespace

AtspiFields missingBlockTextFields(const AtspiNode& node) {
    // Firefox's block quote holds its text itself, nameless; Chromium's has a static text child.
    const bool block = node.role == kHeadingRole || (node.role == kBlockQuoteRole && node.childCount == 0);
    if (!block || !node.has(AtspiField::name) || !node.name.empty()) return 0;
    if (!node.settled(AtspiField::interfaces)) return fieldBit(AtspiField::interfaces);
    if (node.has(AtspiField::interfaces) && (node.interfaces & atspiInterface::text) && !node.settled(AtspiField::text))
        return fieldBit(AtspiField::text);
    return 0;
}

AtspiFields missingTextFrameFields(const AtspiNode& node, NodeMap& nodes) {
    const bool block = node.role == kHeadingRole || node.role == kBlockQuoteRole || node.role == kParagraphRole;
    if (!block || node.settled(AtspiField::textExtents) || !node.has(AtspiField::states) || !node.isShowing() ||
        !hasUsableExtents(node))
        return 0;
    const auto frame = fieldBit(AtspiField::textExtents);
    const auto textAndFrame = frame | fieldBit(AtspiField::text);
    // A nameless block whose text is still to read (LibreOffice's, from the toolkit's cache): both.
    const bool textToRead = node.has(AtspiField::name) && node.name.empty() && !node.settled(AtspiField::text) &&
                            node.has(AtspiField::interfaces) && (node.interfaces & atspiInterface::text);
    auto showing = showingChildren(node, nodes);
    if (node.role == kParagraphRole) {
        if (textToRead && !hasStaticChild(showing)) return textAndFrame;
        const bool ownText = node.has(AtspiField::text) && !normalized(node.text).empty();
        return ownText && !childrenHoldTheText(node, showing) ? frame : 0;
    }
    if (textToRead) return textAndFrame;
    const auto& whole = node.name.empty() ? node.text : node.name;
    if (!holdsTextOfItsOwn(whole, showing)) return 0;
    return node.settled(AtspiField::text) ? frame : textAndFrame;
}

std::string withoutObjectMarkers(std::string text) {
    auto isBlankAt = [&](std::size_t at) { return text[at] == ' ' || text[at] == '\t'; };
    for (auto at = text.find(kObjectMarker); at != std::string::npos; at = text.find(kObjectMarker, at)) {
        text.erase(at, kObjectMarker.size());
        // "stay <marker> until" reads "stay until": the blanks either side of the piece are one.
        if (at > 0 && at < text.size() && isBlankAt(at - 1) && isBlankAt(at)) text.erase(at, 1);
    }
    return text;
}

bool isWidgetClassName(std::string_view name) {
    if (name.size() < 4 || !name.starts_with("Gtk") || !std::isupper(static_cast<unsigned char>(name[3]))) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c); });
}

void settleShownTexts(NodeMap& nodes) {
    std::vector<AtspiNode*> hidden;
    for (auto& [ref, node] : nodes) {
        if (!node.has(AtspiField::states) || !node.isShowing()) continue;
        if (isControlWithLabel(node)) {
            if (holdsOnlyCells(node, nodes)) {
                node.textInChildren = true;
            } else if (auto* label = labelOfControl(node, nodes)) {
                node.name = shownText(*label);
                hidden.push_back(label);
            } else if (node.name.empty()) {
                auto labels = nestedLabels(node, nodes);
                node.name = joinedTexts(labels);
                hidden.insert(hidden.end(), labels.begin(), labels.end());
            }
        } else if (showsItsName(node) && node.childCount == 0 && node.has(AtspiField::name) && isBlank(shownText(node)) &&
                   (!node.name.empty() || node.has(AtspiField::text))) {
            hidden.push_back(&node);
        } else if (showsItsName(node)) {
            auto showing = showingChildren(node, nodes);
            if (namesTheFieldItHolds(node, showing)) {
                node.textInChildren = true;
                // Chromium spells the label's text out in static texts of its own.
                std::copy_if(showing.begin(), showing.end(), std::back_inserter(hidden),
                             [](const AtspiNode* child) { return isStaticText(*child); });
            } else {
                node.textInChildren = childrenHoldTheText(node, showing);
                if (node.role == kParagraphRole && !node.textInChildren) node.extents = ownTextFrame(node);
            }
        } else if (node.role == atspiRole::comboBox && node.chosenText.empty()) {
            takeTheTextOfItsEntry(node, nodes);
        }
    }
    for (auto* node : hidden) stopShowing(*node, nodes);
    giveBlocksTheirOwnText(nodes);
}

}  // namespace swisky
