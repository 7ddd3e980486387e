#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "engine/SearchEngine.h"
#include "foundation/UserDefaults.h"

namespace swisky {
namespace {

// Controls as a front window, menus and the Dock would give them: short role words, one- to
// four-word titles, some labels, help tags and values, a few with diacritics.
AccessibilityElementSet realisticElements(std::size_t count) {
    static const std::vector<std::string> words{
        "open", "save", "close", "file", "edit", "view", "window", "help", "new", "document", "recent", "print",
        "export", "import", "share", "copy", "paste", "cut", "undo", "redo", "select", "all", "find", "replace",
        "next", "previous", "zoom", "in", "out", "fit", "page", "width", "sidebar", "toolbar", "show", "hide",
        "bookmarks", "history", "downloads", "settings", "account", "profile", "sign", "search", "filter", "sort",
        "name", "date", "size", "kind", "tags", "folder", "library", "photos", "music", "movies", "inbox",
        "drafts", "sent", "archive", "trash", "junk", "reply", "forward", "delete", "flag", "mark", "read",
        "unread", "message", "mailbox", "calendar", "today", "week", "month", "year", "event", "invite",
        "caf\xC3\xA9", "r\xC3\xA9sum\xC3\xA9", "na\xC3\xAFve", "Z\xC3\xBCrich", "\xC3\xA9" "l\xC3\xA8ve",
        "font", "bold", "italic", "underline", "align", "left", "right", "center", "justify", "spacing", "list",
        "table", "insert", "image", "link", "comment", "review", "track", "changes", "format", "style", "theme"};
    static const std::vector<std::string> roles{"button", "text", "link", "check box", "menu item", "tab",
                                                "image", "pop up button", "text field", "menu bar item", "cell"};
    std::mt19937 random(20240501);
    auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    auto phrase = [&](int most) {
        std::string text = pick(words);
        for (int n = static_cast<int>(random() % most); n > 0; --n) text += " " + pick(words);
        if (random() % 3 == 0) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        return text;
    };
    auto sometimes = [&](int percent, int most) -> std::optional<std::string> {
        if (static_cast<int>(random() % 100) < percent) return phrase(most);
        return std::nullopt;
    };

    AccessibilityElementSet elements;
    for (std::size_t i = 0; elements.size() < count; ++i) {
        auto role = static_cast<AccessibilityElementRole>(random() % 26);
        CGPoint position{static_cast<double>(i % 200) * 7, static_cast<double>(i / 200) * 22};
        elements.append(AccessibilityElement(role, pick(roles), std::nullopt, sometimes(40, 2), sometimes(80, 3),
                                             sometimes(20, 5), position, CGSize{60, 20}, sometimes(15, 1),
                                             std::nullopt, sometimes(5, 2), std::nullopt, std::nullopt));
    }
    return elements;
}

const AccessibilityElementSet& elements() {
    static const AccessibilityElementSet set = realisticElements(10000);
    return set;
}

SearchEngine engineWith(FuzzyMatchingFlavor flavor) {
    UserDefaults::install(std::make_shared<MemoryUserDefaults>());
    SearchEngine engine;
    engine.fuzzyMatchingFlavor = flavor;
    return engine;
}

// The set is made (and its texts folded) before the clock runs, as a gathering does.
void run(benchmark::State& state, FuzzyMatchingFlavor flavor, const AccessibilityElementSet& set,
         const std::string& text) {
    auto engine = engineWith(flavor);
    std::size_t matches = 0;
    for (auto _ : state) {
        auto result = engine.search(set, text);
        matches = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["matches"] = static_cast<double>(matches);
}

void SearchClassic(benchmark::State& state, const std::string& text) {
    run(state, FuzzyMatchingFlavor::swiskyClassic, elements(), text);
}

void SearchExtended(benchmark::State& state, const std::string& text) {
    run(state, FuzzyMatchingFlavor::swiskyExtended, elements(), text);
}

// The same result as SearchExtended, but folding the text and compiling the initials pattern
// again for every element, as matchesExtended alone does.
void SearchExtendedPerElementCompile(benchmark::State& state, const std::string& text) {
    auto engine = engineWith(FuzzyMatchingFlavor::swiskyExtended);
    const auto& set = elements();
    std::size_t matches = 0;
    for (auto _ : state) {
        auto result = set.filter([&](const AccessibilityElement& e) { return engine.matchesExtended(e, text); });
        matches = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["matches"] = static_cast<double>(matches);
}

// `count` elements of one role, laid out in rows, each titled `title`.
AccessibilityElementSet elementsTitled(const std::string& title, std::size_t count, AccessibilityElementRole role,
                                       const std::string& roleDescription) {
    AccessibilityElementSet elements;
    for (std::size_t i = 0; elements.size() < count; ++i) {
        CGPoint position{static_cast<double>(i % 200) * 7, static_cast<double>(i / 200) * 22};
        elements.append(AccessibilityElement(role, roleDescription, std::nullopt, std::nullopt, title, std::nullopt,
                                             position, CGSize{6, 20}, std::nullopt, std::nullopt, std::nullopt,
                                             std::nullopt, std::nullopt));
    }
    return elements;
}

// Texts another application may hold that made the initials regular expression backtrack
// combinatorially: a word, then 4 KB of one-letter words ("b a.a.a. ...").
const AccessibilityElementSet& hostileElements() {
    static const AccessibilityElementSet set = [] {
        std::string text = "b ";
        while (text.size() < 4096) text += "a.";
        return elementsTitled(text, 10000, AccessibilityElementRole::staticText, "text");
    }();
    return set;
}

void SearchExtendedHostile(benchmark::State& state, const std::string& text) {
    run(state, FuzzyMatchingFlavor::swiskyExtended, hostileElements(), text);
}

// 1,600 buttons whose labels are 4 KB of one-letter words ("a.a.a. ... a. .b"): every typed "a"
// may start at every "a", and the final "b" is there but out of reach, so no label matches and a
// scan that follows each typed character separately reads every label once per typed character.
const AccessibilityElementSet& longLabelElements() {
    static const AccessibilityElementSet set = [] {
        std::string label;
        while (label.size() < 4096 - 3) label += "a.";
        label += " .b";
        return elementsTitled(label, 1600, AccessibilityElementRole::button, "button");
    }();
    return set;
}

// One keystroke's search with the typed text at the given length ("aaa...ab").
void SearchExtendedLongLabels(benchmark::State& state) {
    const auto typedLength = static_cast<std::size_t>(state.range(0));
    run(state, FuzzyMatchingFlavor::swiskyExtended, longLabelElements(), std::string(typedLength - 1, 'a') + "b");
}

BENCHMARK(SearchExtendedLongLabels)->Arg(21)->Arg(65)->Arg(201)->Unit(benchmark::kMillisecond);

const std::string oneWord = "save";
const std::string threeWords = "fi re se";
const std::string initials = "sbm";

BENCHMARK_CAPTURE(SearchClassic, oneWord, oneWord)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchClassic, threeWords, threeWords)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchClassic, initials, initials)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchExtended, oneWord, oneWord)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchExtended, threeWords, threeWords)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchExtended, initials, initials)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchExtendedPerElementCompile, initials, initials)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchExtendedHostile, noMatch, std::string("aaaaaab"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchExtendedHostile, match, std::string("aaaaaaa"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchExtendedHostile, longTyping, std::string("aaaaaaaaaaaaaaaaaaab"))->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace swisky
