#include <gtest/gtest.h>

#include "common/FoldedText.h"
#include "engine/SearchEngine.h"
#include "support/ElementRecords.h"

namespace swisky {
namespace {

using testing::ElementFields;
using testing::makeElement;

class SearchEngineTest : public ::testing::Test {
protected:
    void SetUp() override { UserDefaults::install(std::make_shared<MemoryUserDefaults>()); }
    SearchEngine engine;
};

struct MatchCase {
    std::string name;
    ElementFields element;
    std::string text;
    bool classic;
    bool extended;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

const ElementFields saveButton{.roleDescription = "button", .title = "Save"};
const ElementFields helloFriend{.roleDescription = "text", .title = "hello friend"};

class MatcherTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatcherTest, BothFlavours) {
    const auto& c = GetParam();
    SearchEngine engine;
    auto element = makeElement(c.element);
    EXPECT_EQ(engine.matchesClassic(element, c.text), c.classic) << "classic, text '" << c.text << "'";
    EXPECT_EQ(engine.matchesExtended(element, c.text), c.extended) << "extended, text '" << c.text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatcherTest,
    ::testing::Values(
        // Classic: every word anywhere in the role words and texts, in any order, case-insensitive.
        MatchCase{"wordsInAnyOrder", saveButton, "save bu", true, true},
        MatchCase{"roleWordsCount", saveButton, "BU", true, true},
        MatchCase{"oneLetterWords", saveButton, "b s", true, true},
        MatchCase{"noBlankNoMatch", saveButton, "bs", false, false},  // role words are no initials
        MatchCase{"missingWordFails", saveButton, "save cancel", false, false},
        MatchCase{"subroleCounts", {.roleDescription = "button", .subrole = "AXCloseButton"}, "closebutton", true, true},
        MatchCase{"urlAndIdentifierDoNot", {.url = URL{"https://x.org"}, .identifier = "saveId"}, "saveid", false, false},
        MatchCase{"wordsDoNotSpanFields", {.title = "Sa", .help = "ve"}, "save", false, false},
        // Blanks: only U+0020 separates; a text of blanks has no words.
        MatchCase{"onlyBlanks", saveButton, "   ", true, true},
        MatchCase{"leadingAndRepeatedBlanks", saveButton, "  save   bu ", true, true},
        MatchCase{"tabBelongsToTheWord", saveButton, "save\tbu", false, false},
        MatchCase{"tabInTheTitle", {.title = "a\tb"}, "a\tb", true, true},
        MatchCase{"noBreakSpaceIsNoSeparator", saveButton, "save\xC2\xA0" "bu", false, false},
        // A word that folds to nothing (a lone combining accent) is found nowhere, as an empty word.
        MatchCase{"wordFoldingToNothing", saveButton, "\xCC\x81", false, false},
        MatchCase{"oneWordFoldingToNothing", saveButton, "save \xCC\x81", false, false},
        // Folding: diacritics and case on both sides.
        MatchCase{"plainMatchesAccented", {.title = "caf\xC3\xA9"}, "cafe", true, true},
        MatchCase{"accentedMatchesAccented", {.title = "caf\xC3\xA9"}, "Caf\xC3\xA9", true, true},
        MatchCase{"upperAccented", {.title = "caf\xC3\xA9"}, "CAF\xC3\x89", true, true},
        MatchCase{"decomposedInput", {.title = "Caf\xC3\xA9"}, "cafe\xCC\x81", true, true},
        MatchCase{"accentedTextPlainTyping", {.title = "CAFE"}, "caf\xC3\xA9", true, true},
        MatchCase{"greek", {.title = "\xCE\x86\xCE\xBB\xCF\x86\xCE\xB1"}, "\xCE\xB1\xCE\xBB", true, true},
        // Extended: initials of consecutive words of the texts.
        MatchCase{"initials", helloFriend, "hf", false, true},
        MatchCase{"initialsUpperCase", helloFriend, "HF", false, true},
        MatchCase{"initialsOfTitleCase", {.title = "Help Files"}, "hf", false, true},
        MatchCase{"initialsNotConsecutive", {.title = "hello big friend"}, "hf", false, false},
        MatchCase{"initialsMustStartWords", {.title = "ohm far"}, "hf", false, false},
        MatchCase{"initialsFromAnyWord", {.title = "say hello friend"}, "hf", false, true},
        MatchCase{"initialsAcrossFields", {.label = "open", .title = "file"}, "of", false, true},
        MatchCase{"initialsWithAccents", {.title = "\xC3\x89" "cole Fran\xC3\xA7" "aise"}, "ef", false, true},
        MatchCase{"typedBlankAfterAWord", helloFriend, "h f", true, true},
        MatchCase{"regexDotIsLiteral", {.title = "axb"}, "a.b", false, false},
        MatchCase{"regexDotMatchesItself", {.title = "a.b"}, "a.b", true, true},
        MatchCase{"regexCharactersInitials", {.title = "(x) [y]"}, "([", false, false},
        MatchCase{"regexStarInitials", {.title = "a*b c"}, "a*", true, true},
        MatchCase{"backslashIsLiteral", {.title = "x\\y"}, "\\y", true, true},
        MatchCase{"quoteSequenceIsLiteral", {.title = "hello friend"}, "\\Qh", false, false},
        MatchCase{"dollarAndCaret", {.title = "price $5"}, "^p", false, false}));

TEST_F(SearchEngineTest, EmptyTextGivesNothingAndAsteriskGivesEverything) {
    auto elements = AccessibilityElementSet::from(std::vector{
        makeElement({.title = "Save", .position = {1, 0}}), makeElement({.title = "*", .position = {2, 0}}),
        makeElement({.title = "Open", .position = {3, 0}})});
    for (auto flavour : allCases<FuzzyMatchingFlavor>()) {
        engine.fuzzyMatchingFlavor = flavour;
        EXPECT_TRUE(engine.search(elements, "").empty());
        EXPECT_EQ(engine.search(elements, "*"), elements);
        EXPECT_EQ(engine.search(elements, " * ").size(), 1u);  // an ordinary text: the element titled *
        EXPECT_EQ(engine.search(elements, "**").size(), 0u);
        EXPECT_EQ(engine.search(elements, "  "), elements);
    }
}

TEST_F(SearchEngineTest, ResultKeepsTheGivenOrderAndTheStoredFlavourDecides) {
    auto elements = AccessibilityElementSet::from(std::vector{
        makeElement({.title = "Help Files", .position = {1, 0}}), makeElement({.title = "hf", .position = {2, 0}}),
        makeElement({.title = "Open", .position = {3, 0}}), makeElement({.title = "hello friend", .position = {4, 0}})});
    EXPECT_EQ(engine.search(elements, "hf"), AccessibilityElementSet({elements[1]}));

    SearchEngine copy = engine;
    Settings::fuzzyMatchingFlavor().set(FuzzyMatchingFlavor::swiskyExtended);  // e.g. the Search pane
    EXPECT_EQ(copy.search(elements, "hf"), AccessibilityElementSet({elements[0], elements[1], elements[3]}));
    EXPECT_EQ(engine.search(elements, "HF"), AccessibilityElementSet({elements[0], elements[1], elements[3]}));
}

// Elements fold their texts once; a renamed role (a status item given its owner's name) is searched
// by its new words, and copies made before keep the old ones.
TEST_F(SearchEngineTest, ARenamedRoleIsSearchedByItsNewWords) {
    auto item = makeElement({.roleDescription = "status item", .title = "12:00"});
    auto before = item;
    item.setRoleDescription("\xC3\x89tat status item");
    for (auto flavour : allCases<FuzzyMatchingFlavor>()) {
        engine.fuzzyMatchingFlavor = flavour;
        EXPECT_EQ(engine.search({item}, "etat").size(), 1u);
        EXPECT_EQ(engine.search({before}, "etat").size(), 0u);
        EXPECT_EQ(engine.search({before}, "status").size(), 1u);
    }
}

TEST(FoldedTextTest, RemovesDiacriticsAndLowerCases) {
    struct Case {
        std::string text, folded;
    };
    for (const auto& [text, folded] : std::vector<Case>{
             {"Caf\xC3\xA9", "cafe"},
             {"CAF\xC3\x89", "cafe"},
             {"Stra\xC3\x9F" "e", "stra\xC3\x9F" "e"},                    // no decomposition, no upper mapping
             {"\xC3\x85ngstr\xC3\xB6m", "angstrom"},
             {"\xC4\xB0stanbul", "istanbul"},                            // dotted capital I
             {"Z\xCC\x8C" "ivot", "zivot"},                               // combining caron
             {"\xEA\xB0\x81", "\xEA\xB0\x81"},                            // Hangul syllables recompose
             {"MiXeD 123\t!", "mixed 123\t!"}}) {
        EXPECT_EQ(foldedText(text), folded) << text;
    }
}

}  // namespace
}  // namespace swisky
