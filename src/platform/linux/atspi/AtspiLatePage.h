#pragma once

#include <deque>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/linux/atspi/AtspiNode.h"
#include "platform/linux/atspi/AtspiToolkitRules.h"

namespace swisky {

// The web documents whose pages this client has gathered already. Only a document not met before may
// be a page still to come: one that is there is gathered at once, whatever it shows (a page holding an
// image that never finishes loading stays BUSY for good; a page's icons without names never get any).
class AtspiHeldPages {
public:
    static constexpr std::size_t kMaxPages = 256;

    bool holds(const AtspiRef& document) const;
    // The showing documents of a gathering that have members: their pages are on the bus.
    void note(const std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>& nodes);

private:
    mutable std::mutex mutex_;
    std::unordered_set<AtspiRef, AtspiRefHash> pages_;
    std::deque<AtspiRef> order_;  // the oldest first, forgotten past kMaxPages
};

// A browser just started shows its page before it has told the bus all about it.
//
// Chromium shows a page in a window whose tab has no web document yet, then puts an empty stand-in
// document (no members, no frame) there, then the page's own document beside it (0.1-0.5 s after the
// page shows, measured), at first BUSY with part of the page. While a browser's window is in one of
// these states, its page is still to come and the window is gathered again; a document held already
// is there, busy or not. Firefox's document is BUSY only while something it shows still loads (an
// image), with its members all there from the first ask (measured): it is not waited for.
bool isPageToCome(const std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>& nodes, const AtspiToolkitRules& rules,
                  const AtspiHeldPages& held);

// Firefox (ESR 153) names the page's controls only a while after a client first asks (0.2-0.4 s at a
// load of 6, measured), then all at once; until then they are nameless, and a gathering that read
// some before and some after found only the later ones. What a gathering has read of the names in a
// window's web documents not held already (the showing members of each "document web"), to tell
// whether they are still to come: a held page was asked before, and its nameless controls stay so.
// The document's own name (its title) comes with its controls' names, never before them (measured at
// the first ask: the title is empty while the controls are nameless, and a control named by its label
// has its name before or with the title): a page whose document has a name has its names, and the
// controls still nameless (icons without a label) stay so.
struct AtspiPageNames {
    // The showing members without a name: asked again once the names come.
    std::vector<AtspiRef> nameless;
    // The showing links and buttons among them, which a finished page names.
    std::vector<AtspiRef> namelessControls;
    // The documents without a name yet, asked again with the controls.
    std::vector<AtspiRef> namelessDocuments;
    bool anyControlNamed = false;
    bool documentNamed = false;

    // The page shows controls and has named neither them nor itself yet.
    bool pending() const { return !namelessControls.empty() && !anyControlNamed && !documentNamed; }
};

AtspiPageNames pageNamesOf(const std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>& nodes, const AtspiHeldPages& held);

}  // namespace swisky
