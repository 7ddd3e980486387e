#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <functional>

#include <QLoggingCategory>

#include "engine/SearchEngine.h"
#include "platform/AccessibilityBackend.h"
#include "foundation/Predicate.h"
#include "foundation/Tasks.h"
#include "platform/WindowList.h"

namespace swisky {

namespace {

Q_LOGGING_CATEGORY(swiskyGathering, "swisky.gathering")

const std::array<std::string_view, 4> kTrafficLightSubroles{"AXCloseButton", "AXMinimizeButton", "AXFullScreenButton",
                                                            "AXZoomButton"};

// The browser's tab bar and address field, spelled as the browser spells them.
const std::array<std::string_view, 7> kBrowserIdentifiers{
    "WEB_BROWSER_ADDRESS_AND_SEARCH_FIELD", "UnifiedTabBarItemView?isSelected=false",
    "UnifiedTabBarItemView?isSelected=true", "UnifedTabBarButton._titleTextField",
    "TabBarTab?isPinned=false",            "TabBarTab?isPinned=true",
    "CloseTabBarItemButton"};

template <std::size_t N>
bool isOneOf(const std::optional<std::string>& text, const std::array<std::string_view, N>& texts) {
    std::string_view value = text ? std::string_view(*text) : std::string_view();
    for (auto candidate : texts)
        if (candidate == value) return true;
    return false;
}

// A source that fails (an application's reply it could not take, memory running out) gives
// nothing; the others still count and the gathering still finishes. Its reads end by the gathering's
// deadline, on whichever thread it runs.
std::function<void()> failingAsEmpty(std::function<void()> source) {
    return [source = std::move(source), until = ReadDeadline::current()] {
        std::optional<ReadDeadline> deadline;
        if (until) deadline.emplace(*until);
        try {
            source();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "swisky: a gathering source failed: %s\n", error.what());
        } catch (...) {
            std::fputs("swisky: a gathering source failed\n", stderr);
        }
    };
}

}  // namespace

bool SearchEngine::anyWindowMatches(const ValueList& windowList, std::string_view predicateFormat) {
    auto matches = filteredArrayUsingPredicate(windowList, predicateFormat);
    return !matches.empty() && matches.front().isDict();
}

AccessibilityElementSet SearchEngine::applicationElements(pid_t pid) const {
    const bool keepTrafficLights = searchIncludesTrafficLightButtons.get();
    const bool dropBrowserControls = ignoreSafariTabsAndURLs.get();
    // The switch governs the application's menu bar wherever it stands, its window included.
    auto menuBars = searchIncludesAppMenus.get() ? MenuBars::takenIn : MenuBars::leftOut;
    auto elements = axEngine.frontmostWindowElements(pid, menuBars);
    auto keep = [&](const AccessibilityElement& element) {
        if (!keepTrafficLights && isOneOf(element.subrole(), kTrafficLightSubroles)) return false;
        return !(dropBrowserControls && isOneOf(element.identifier(), kBrowserIdentifiers));
    };
    if (std::all_of(elements.begin(), elements.end(), keep)) return elements;  // spares a copy of the set
    return elements.filter(keep);
}

AccessibilityElementSet SearchEngine::gatherAllElements(pid_t pid) const {
    const auto started = std::chrono::steady_clock::now();
    const ReadDeadline deadline(started + kGatheringDeadline);
    auto windowList = CGWindowListCopyWindowInfo(kCGWindowListOptionOnScreenOnly | kCGWindowListExcludeDesktopElements, 0);
    if (!windowList) return {};
    const bool menuBarShown = anyWindowMatches(*windowList, "kCGWindowLayer = 25");
    // The Dock application's windows, or a desktop's dock windows listed on the Dock's layer.
    const bool dockShown = anyWindowMatches(*windowList, "kCGWindowOwnerName = \"Dock\"") ||
                           anyWindowMatches(*windowList, "kCGWindowLayer = " + std::to_string(kCGDockWindowLevel));

    std::array<AccessibilityElementSet, 5> parts;  // app menus, status items, notifications, Dock, front window
    const SearchEngine engine = *this;
    runConcurrently({
        failingAsEmpty([&] {
            if (engine.searchIncludesAppMenus.get() && menuBarShown) parts[0] = engine.axEngine.appMenuElements();
        }),
        failingAsEmpty([&] {
            if (engine.searchIncludesStatusItems.get() && menuBarShown)
                parts[1] = engine.axEngine.statusItemElements(*windowList);
        }),
        failingAsEmpty([&] {
            if (engine.searchIncludesNotifications.get()) parts[2] = engine.axEngine.notificationElements(*windowList);
        }),
        failingAsEmpty([&] {
            if (engine.searchIncludesDock.get() && dockShown) parts[3] = engine.axEngine.dockElements(*windowList);
        }),
        failingAsEmpty([&] { parts[4] = engine.applicationElements(pid); }),
    });

    AccessibilityElementSet merged;
    for (auto& part : parts) {
        if (merged.empty()) merged = std::move(part);
        else merged.formUnion(part);
    }
    // What was read by the deadline is the opening's; that it is not all is worth a line.
    if (ReadDeadline::hasPassed()) {
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        qCInfo(swiskyGathering, "the gathering was cut by its deadline after %lld ms, with %zu elements read",
               static_cast<long long>(took.count()), merged.size());
    }
    return merged;
}

}  // namespace swisky
