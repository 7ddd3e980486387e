#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/linux/atspi/AtspiLatePage.h"
#include "platform/linux/atspi/AtspiRoles.h"

namespace swisky {
namespace {

using F = AtspiField;
using Nodes = std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>;

AtspiRef refOf(const std::string& path) { return {":1.9", path}; }

void add(Nodes& nodes, const std::string& path, std::uint32_t role, const std::string& name,
         std::vector<std::string> children = {}, bool showing = true) {
    AtspiNode node;
    node.ref = refOf(path);
    node.role = role;
    node.name = name;
    if (showing) node.states = atspiState::bit(atspiState::showing);
    for (const auto& child : children) node.children.push_back(refOf(child));
    node.childCount = static_cast<int>(children.size());
    for (auto field : {F::role, F::name, F::states, F::children, F::childCount}) node.set(field);
    nodes[node.ref] = node;
}

std::vector<std::string> pathsOf(std::vector<AtspiRef> refs) {
    std::vector<std::string> paths;
    for (const auto& ref : refs) paths.push_back(ref.path);
    std::sort(paths.begin(), paths.end());
    return paths;
}

// A browser's window as Firefox answered it right after starting: its own toolbar named, a
// "document web" holding a paragraph, a link and a button (names as given per case; the document's
// own name, its title, empty at the first ask), a hidden link, and a link listed twice (once again
// under a section that loops back to the document).
Nodes recordedBrowser(const std::string& link, const std::string& button, const std::string& title = "") {
    Nodes nodes;
    add(nodes, "/window", atspiRole::frame, "Swisky page", {"/toolbar", "/document"});
    add(nodes, "/toolbar", atspiRole::panel, "", {"/back", "/menu"});
    add(nodes, "/back", atspiRole::pushButton, "Back");
    add(nodes, "/menu", atspiRole::pushButton, "");
    add(nodes, "/document", atspiRole::documentWeb, title, {"/paragraph", "/link", "/button", "/hidden", "/section"});
    add(nodes, "/paragraph", 73, "");
    add(nodes, "/link", atspiRole::link, link);
    add(nodes, "/button", atspiRole::pushButton, button);
    add(nodes, "/hidden", atspiRole::link, "", {}, false);
    add(nodes, "/section", 85, "", {"/link", "/document"});
    return nodes;
}

TEST(AtspiLatePageTest, APageIsUnnamedWhileItsBrowserHasNamedNoneOfItsShowingControls) {
    struct Case {
        const char* what;
        std::string link, button, title;
        bool pending;
        std::vector<std::string> namelessControls;
    };
    const Case cases[] = {
        {"not named yet", "", "", "", true, {"/button", "/link"}},
        {"named while read: only the later ones", "", "Button 1", "", false, {"/link"}},
        {"named", "Link 0", "Button 1", "Swisky page", false, {}},
        // The title comes with the names: icons still nameless then have none to come.
        {"titled, its icons without names", "", "", "Swisky page", false, {"/button", "/link"}},
    };
    const AtspiHeldPages none;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto names = pageNamesOf(recordedBrowser(c.link, c.button, c.title), none);
        EXPECT_EQ(names.pending(), c.pending);
        EXPECT_EQ(pathsOf(names.namelessDocuments), c.title.empty() ? std::vector<std::string>{"/document"}
                                                                     : std::vector<std::string>{});
        // Only the document's showing members, each once; the browser's own toolbar is not the page.
        EXPECT_EQ(pathsOf(names.namelessControls), c.namelessControls);
        auto nameless = c.namelessControls;
        nameless.insert(nameless.end(), {"/paragraph", "/section"});
        std::sort(nameless.begin(), nameless.end());
        EXPECT_EQ(pathsOf(names.nameless), nameless);
    }
}

TEST(AtspiLatePageTest, AWindowWithoutAWebDocumentHasNoPageToWaitFor) {
    Nodes nodes;
    add(nodes, "/window", atspiRole::frame, "Files", {"/open", "/hidden"});
    add(nodes, "/open", atspiRole::pushButton, "");
    add(nodes, "/hidden", atspiRole::documentWeb, "", {"/link"}, false);
    add(nodes, "/link", atspiRole::link, "");
    auto names = pageNamesOf(nodes, AtspiHeldPages{});
    EXPECT_FALSE(names.pending());
    EXPECT_TRUE(names.nameless.empty());
}

// Chromium's window as it answered in the first half second after showing a page: its tab, and in the
// tab's place nothing, then an empty stand-in document, then the page's document, busy at first.
// Firefox's document is busy while an image on it still loads, its members there from the first ask.
TEST(AtspiLatePageTest, ABrowsersPageIsToComeUntilItsDocumentIsThereAndReady) {
    const auto& chromium = atspiToolkitRules("Chromium", "156");
    const auto& firefox = atspiToolkitRules("Gecko", "153");
    const auto& gtk = atspiToolkitRules("gtk", "3.24.38");
    enum class Document { none, standIn, busy, ready, blank };
    struct Case {
        const char* what;
        Document document;
        bool tab;
        const AtspiToolkitRules& rules;
        bool toCome;
    };
    const Case cases[] = {
        {"a tab without its document", Document::none, true, chromium, true},
        {"an empty stand-in", Document::standIn, true, chromium, true},
        {"the page's document, busy", Document::busy, true, chromium, true},
        {"the page's document, ready", Document::ready, true, chromium, false},
        {"Firefox: the page's document, busy loading an image", Document::busy, true, firefox, false},
        {"Firefox: an empty stand-in", Document::standIn, true, firefox, true},
        {"a blank page: no members, but a frame", Document::blank, true, chromium, false},
        {"a browser's window without tabs (a dialog)", Document::none, false, chromium, false},
        {"a notebook's tab in an application that is no browser", Document::none, true, gtk, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Nodes nodes;
        std::vector<std::string> members;
        if (c.tab) members.push_back("/tab");
        if (c.document != Document::none) members.push_back("/document");
        add(nodes, "/window", atspiRole::frame, "Swisky page 300", members);
        if (c.tab) add(nodes, "/tab", atspiRole::pageTab, "Swisky page 300");
        if (c.document != Document::none) {
            const bool empty = c.document == Document::standIn || c.document == Document::blank;
            add(nodes, "/document", atspiRole::documentWeb, "", empty ? std::vector<std::string>{} : std::vector<std::string>{"/link"});
            add(nodes, "/link", atspiRole::link, "Link 0");
            auto& document = nodes.at(refOf("/document"));
            document.extents = c.document == Document::standIn ? CGRectMake(14, 153, 0, 0) : CGRectMake(14, 153, 1042, 833);
            document.set(F::extents);
            if (c.document == Document::busy) document.states |= atspiState::bit(atspiState::busy);
        }
        EXPECT_EQ(isPageToCome(nodes, c.rules, AtspiHeldPages{}), c.toCome);
    }
}

// A page gathered once is there: one that never finishes loading stays busy, and icons its author left
// without names stay nameless, for good. Waiting for them cost 1.1 s at every opening. Only a page not
// met before (a browser just started, a page just opened) is still to come.
TEST(AtspiLatePageTest, APageGatheredBeforeIsThereBusyOrNamelessAsItIs) {
    const auto& chromium = atspiToolkitRules("Chromium", "156");
    auto busyNameless = [] {
        auto nodes = recordedBrowser("", "");  // not titled either
        nodes.at(refOf("/document")).states |= atspiState::bit(atspiState::busy);
        return nodes;
    };
    AtspiHeldPages held;
    EXPECT_TRUE(isPageToCome(busyNameless(), chromium, held));
    EXPECT_TRUE(pageNamesOf(busyNameless(), held).pending());

    held.note(busyNameless());
    EXPECT_FALSE(isPageToCome(busyNameless(), chromium, held));
    auto names = pageNamesOf(busyNameless(), held);
    EXPECT_FALSE(names.pending());
    EXPECT_TRUE(names.nameless.empty());

    // The same window with its page replaced by another document: that one is still to come.
    auto replaced = busyNameless();
    auto document = replaced.extract(refOf("/document"));
    document.key() = document.mapped().ref = refOf("/document2");
    replaced.insert(std::move(document));
    auto& window = replaced.at(refOf("/window"));
    std::replace(window.children.begin(), window.children.end(), refOf("/document"), refOf("/document2"));
    EXPECT_TRUE(isPageToCome(replaced, chromium, held));
    EXPECT_TRUE(pageNamesOf(replaced, held).pending());
}

// What a gathering notes as held: showing documents with members, never a stand-in, and only the
// latest ones once there are too many.
TEST(AtspiLatePageTest, HeldPagesAreShowingDocumentsWithMembersTheLatestKept) {
    Nodes nodes;
    add(nodes, "/window", atspiRole::frame, "", {"/standIn", "/hidden", "/page"});
    add(nodes, "/standIn", atspiRole::documentWeb, "");
    add(nodes, "/hidden", atspiRole::documentWeb, "", {"/link"}, false);
    add(nodes, "/page", atspiRole::documentWeb, "", {"/link"});
    add(nodes, "/link", atspiRole::link, "");
    AtspiHeldPages held;
    held.note(nodes);
    EXPECT_FALSE(held.holds(refOf("/standIn")));
    EXPECT_FALSE(held.holds(refOf("/hidden")));
    EXPECT_TRUE(held.holds(refOf("/page")));

    for (std::size_t i = 0; i < AtspiHeldPages::kMaxPages; ++i) {
        Nodes later;
        add(later, "/page" + std::to_string(i), atspiRole::documentWeb, "", {"/link"});
        held.note(later);
    }
    EXPECT_FALSE(held.holds(refOf("/page")));
    EXPECT_TRUE(held.holds(refOf("/page0")));
}

}  // namespace
}  // namespace swisky
