#include <string>
#include <unordered_set>

#include "accessibility/AXEngine2.h"
#include "accessibility/AttributeReads.h"
#include "platform/Accessibility.h"

namespace swisky {

namespace {

using Role = AccessibilityElementRole;

constexpr const char* kAddressAndSearchField = "WEB_BROWSER_ADDRESS_AND_SEARCH_FIELD";

// A bound on the nodes one walk enters, so that a huge or endless tree of another application
// cannot hold the gathering forever.
constexpr std::size_t kMaximumEnteredNodes = 50000;

bool isContainerRole(Role role) {
    switch (role) {
        case Role::column: case Role::group: case Role::heading: case Role::list:
        case Role::opaqueProviderGroup: case Role::outline: case Role::row: case Role::scrollArea:
        case Role::scrollBar: case Role::splitGroup: case Role::splitter: case Role::table:
        case Role::tabGroup: case Role::toolbar: case Role::webArea: case Role::window:
            return true;
        default:
            return false;
    }
}

// Containers that show only the part of their content inside their own frame: scrolled panes, the
// visible rows of tables and outlines, a web page's viewport, a window. Other containers may let their
// members stand outside (a list of floated items with no height of its own), so they do not clip.
bool clipsItsContent(Role role) {
    return role == Role::scrollArea || role == Role::table || role == Role::outline || role == Role::webArea ||
           role == Role::window;
}

// Where the role alone does not tell (a web page's table may let a menu hang below it, a web page's
// group may scroll), the application's side says whether the container cuts its content.
bool clipsItsContent(const AccessibilityElement& record, const AXUIElementRef& node) {
    if (auto clips = attributeValue(node, kClipsContentAttribute).asBool()) return *clips;
    return clipsItsContent(record.role());
}

bool hasArea(const CGRect& rect) { return rect.size.width > 0 && rect.size.height > 0; }

// The clip for a node's members: the node's own, narrowed by the node's frame when it clips. A frame
// with no area is the toolkit knowing none (a group of zero height still shows its members).
CGRect clipInside(const AccessibilityElement& record, const AXUIElementRef& node, const CGRect& clip) {
    if (!hasArea(record.frame()) || !clipsItsContent(record, node)) return clip;
    return CGRectIntersection(clip, record.frame());
}

// A shown part a point across or less is the edge of a frame that meets the container's border (a
// list's row scrolled just out of it), no control one can see.
bool isWorthATarget(const CGRect& shown) { return shown.size.width > 1.0 && shown.size.height > 1.0; }

bool isSkippedWithChildren(Role role) { return role == Role::button || role == Role::textArea; }
bool isEnteredOnlyWithChildren(Role role) { return role == Role::button; }
bool isLeafRole(Role role) { return role == Role::comboBox || role == Role::link; }

bool shouldInclude(const AccessibilityElement& record, std::size_t childCount) {
    if (isContainerRole(record.role())) return false;
    if (isSkippedWithChildren(record.role()) && childCount > 1) return false;
    return record.identifier() != kAddressAndSearchField;
}

bool shouldDescend(const AccessibilityElement& record, std::size_t childCount) {
    if (childCount < 1 || isLeafRole(record.role())) return false;
    return !isEnteredOnlyWithChildren(record.role()) || childCount >= 2;
}

std::vector<AXUIElementRef> elementsOf(const Value& list) {
    std::vector<AXUIElementRef> elements;
    if (auto entries = list.asList()) {
        elements.reserve(entries->size());
        for (const auto& entry : *entries)
            if (entry.isElement()) elements.push_back(entry.asElement());
    }
    return elements;
}

// A child's role text and frame, read the way its parent's loop reads them; absent stops the loop.
struct ChildProbe {
    std::string role;
    CGRect frame;
};

std::optional<ChildProbe> probeChild(const AXEngine2& engine, const AXUIElementRef& child) {
    auto role = attributeValue(child, "AXRole").text();
    if (!role) return std::nullopt;
    auto frame = engine.axFrameOf(child);
    if (!frame) return std::nullopt;
    return ChildProbe{std::move(*role), *frame};
}

bool shouldEnter(const ChildProbe& probe, const CGRect& clip) {
    if (!CGRectIntersectsRect(clip, probe.frame)) return false;
    return CGRectGetHeight(probe.frame) > 1.0 || probe.role == "AXGroup";
}

struct ElementRefHash {
    std::size_t operator()(const AXUIElementRef& element) const { return element ? element->hash() : 0; }
};
struct ElementRefEqual {
    bool operator()(const AXUIElementRef& a, const AXUIElementRef& b) const { return AXUIElementEqual(a, b); }
};

}  // namespace

std::vector<AXUIElementRef> AXEngine2::navigableChildren(const AccessibilityElement& record,
                                                         const AXUIElementRef& node) const {
    Value list;
    if (record.role() == Role::table || record.role() == Role::outline) {
        AXError error = AXUIElementCopyAttributeValue(node, "AXVisibleRows", list);
        if (error == kAXErrorNoValue) error = AXUIElementCopyAttributeValue(node, "AXRows", list);
        if (error != kAXErrorSuccess) return {};
        return elementsOf(list);
    }
    AXError error = AXUIElementCopyAttributeValue(node, "AXVisibleChildren", list);
    bool emptyList = error == kAXErrorSuccess && list.asList() && list.asList()->empty();
    if (error != kAXErrorSuccess || emptyList) {
        if (AXUIElementCopyAttributeValue(node, "AXChildrenInNavigationOrder", list) != kAXErrorSuccess) return {};
    }
    return elementsOf(list);
}

// Depth first, each node before its descendants. The recursion of the algorithm is kept on an
// explicit stack, and a node already entered is never entered again (which also ends cycles).
// The clip narrows at every container that clips its content, and a record keeps only the part of
// its frame inside the clip in force: a row scrolled half out of its list is a Target on its shown
// half, and its click point lies there, never on what is drawn below the list or outside the window.
AccessibilityElementSet AXEngine2::walkVisibleElements(const AXUIElementRef& root, const CGRect& windowClip,
                                                       MenuBars menuBars) const {
    struct Frame {
        AXUIElementRef node;
        std::vector<AXUIElementRef> children;
        CGRect clip;
        std::size_t next = 0;
    };
    AccessibilityElementSet result;
    std::vector<Frame> stack;
    std::unordered_set<AXUIElementRef, ElementRefHash, ElementRefEqual> entered;

    auto includeShownPart = [&](const AccessibilityElement& record, const CGRect& clip) {
        auto shown = CGRectIntersection(clip, record.frame());
        if (isWorthATarget(shown)) result.append(record.withFrame(shown));
    };
    auto enter = [&](const AXUIElementRef& node, const CGRect& clip) {
        if (entered.size() >= kMaximumEnteredNodes || !entered.insert(node).second) return;
        auto record = accessibilityElementFromAXUIElement(node);
        if (!record) return;
        // A leaf is never entered and its inclusion does not hang on its children: they are not read.
        if (isLeafRole(record->role())) {
            if (shouldInclude(*record, 0)) includeShownPart(*record, clip);
            return;
        }
        auto children = navigableChildren(*record, node);
        if (shouldInclude(*record, children.size())) includeShownPart(*record, clip);
        if (!shouldDescend(*record, children.size())) return;
        auto inside = clipInside(*record, node, clip);
        if (hasArea(inside)) stack.push_back(Frame{node, std::move(children), inside});
    };

    if (!root) return result;
    enter(root, windowClip);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next >= frame.children.size()) {
            stack.pop_back();
            continue;
        }
        AXUIElementRef child = frame.children[frame.next++];
        auto probe = probeChild(*this, child);
        if (!probe) {  // an unreadable child ends its parent's loop
            stack.pop_back();
            continue;
        }
        if (menuBars == MenuBars::leftOut && probe->role == "AXMenuBar") continue;
        if (shouldEnter(*probe, frame.clip) && !AXUIElementEqual(child, frame.node)) enter(child, frame.clip);
    }
    return result;
}

}  // namespace swisky
