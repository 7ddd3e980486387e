#include <gtest/gtest.h>

#include <unicode/regex.h>

#include <random>

#include "engine/InitialsPattern.h"

namespace swisky {
namespace {

// What the regular expression of the pattern text finds: the meaning the matcher must keep.
bool regexFinds(std::string_view typed, std::string_view subject) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> pattern(icu::RegexPattern::compile(InitialsPattern::patternText(typed), 0, status));
    EXPECT_TRUE(U_SUCCESS(status)) << typed;
    if (U_FAILURE(status)) return false;
    auto text = icu::UnicodeString::fromUTF8(icu::StringPiece(subject.data(), static_cast<int32_t>(subject.size())));
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(text, status));
    return matcher->find(status) && U_SUCCESS(status);
}

TEST(InitialsPatternTest, OnePiecePerCharacterWithLiteralsEscaped) {
    std::string pattern;
    InitialsPattern::patternText("h.").toUTF8String(pattern);
    EXPECT_EQ(pattern, R"(\bh(\S* *)\b\.(\S* *))");
    pattern.clear();
    InitialsPattern::patternText("e\xCC\x81 ").toUTF8String(pattern);  // one grapheme, then a blank
    EXPECT_EQ(pattern, "\\be\xCC\x81(\\S* *)\\b (\\S* *)");
}

// Random subjects and typed texts over the characters where word starts, "\S" and " *" are
// subtle: blanks and other spaces, combining and format characters, punctuation, digits,
// connectors, wide characters and ones outside the BMP.
TEST(InitialsPatternTest, FindsExactlyWhatTheRegularExpressionFinds) {
    const std::vector<std::string> subjectAlphabet{
        "a", "b", "a", "b", "c", " ", " ", " ", ".", "-", "_", "1", "\t", "\n", "\xC2\xA0" /* no-break space */,
        "\xC2\x85" /* next line */, "\x0B", "\xCC\x81" /* combining acute */, "\xE2\x80\x8D" /* zero-width joiner */,
        "\xC2\xAD" /* soft hyphen */, "\xE2\x80\x8B" /* zero-width space */, "\xC3\x9F", "\xE4\xB8\x80",
        "\xF0\x9F\x98\x80", "\xE2\x80\xA8" /* line separator */, "\xE3\x80\x80" /* ideographic space */};
    const std::vector<std::string> typedAlphabet{"a", "b", "c", " ", ".", "_", "1", "-", "\xCC\x81", "\xC2\xA0",
                                                 "\xC3\x9F", "\xE4\xB8\x80", "\t"};
    std::mt19937 random(1105);
    auto draw = [&](const std::vector<std::string>& alphabet, std::size_t most) {
        std::string text;
        for (std::size_t n = random() % (most + 1); n > 0; --n) text += alphabet[random() % alphabet.size()];
        return text;
    };
    int found = 0;
    for (int i = 0; i < 30000; ++i) {
        std::string typed = draw(typedAlphabet, 4);
        std::string subject = draw(subjectAlphabet, 24);
        bool expected = !typed.empty() && regexFinds(typed, subject);
        found += expected;
        ASSERT_EQ(InitialsPattern::make(typed)->matches(subject), expected)
            << "typed '" << typed << "' subject '" << subject << "'";
    }
    EXPECT_GT(found, 1000) << "too few matches for the comparison to mean much";
}

// Typed texts longer than one machine word of the scan's bit set (64) and than two, built from the
// initials of a run of the subject's words with now and then one character changed.
TEST(InitialsPatternTest, LongTypedTextsFindExactlyWhatTheRegularExpressionFinds) {
    const std::vector<std::string> words{"a", "b", "ab", "a.b", "b-a", "c", "_a", "1"};
    const std::vector<std::string> gaps{" ", " ", " ", "  ", "\t", ""};  // the last two break a run, seldom
    std::mt19937 random(2301);
    int found = 0;
    for (int i = 0; i < 300; ++i) {
        std::vector<std::string> picked;
        std::string subject;
        for (int n = 0; n < 160; ++n) {
            picked.push_back(words[random() % words.size()]);
            subject += picked.back() + gaps[random() % 100 == 0 ? 4 + random() % 2 : random() % 4];
        }
        std::string typed;
        std::size_t from = random() % 20, length = 40 + random() % 100;
        for (std::size_t n = from; n < picked.size() && typed.size() < length; ++n) typed += picked[n][0];
        if (random() % 3 == 0) typed[random() % typed.size()] = "abc "[random() % 4];
        bool expected = regexFinds(typed, subject);
        found += expected;
        ASSERT_EQ(InitialsPattern::make(typed)->matches(subject), expected)
            << "typed '" << typed << "' subject '" << subject << "'";
    }
    EXPECT_GT(found, 30) << "too few matches for the comparison to mean much";
}

// Past kMaxCharacters the initials are not tried: what a keystroke costs stays bounded.
TEST(InitialsPatternTest, InitialsOfMoreWordsThanTheBoundMatchNothing) {
    std::string subject;
    for (std::size_t n = 0; n < InitialsPattern::kMaxCharacters + 10; ++n) subject += "a ";
    EXPECT_TRUE(InitialsPattern::make(std::string(InitialsPattern::kMaxCharacters, 'a'))->matches(subject));
    EXPECT_FALSE(InitialsPattern::make(std::string(InitialsPattern::kMaxCharacters + 1, 'a'))->matches(subject));
}

// The reused buffers carry nothing from one subject to the next.
TEST(InitialsPatternTest, OnePatternOverManySubjects) {
    auto pattern = InitialsPattern::make("hf");
    for (auto [subject, expected] : std::vector<std::pair<std::string, bool>>{
             {"hello friend", true}, {"hello big friend", false}, {"h", false}, {"help files", true}, {"", false}}) {
        EXPECT_EQ(pattern->matches(subject), expected) << subject;
    }
}

TEST(InitialsPatternTest, NoCharactersMatchNothing) {
    EXPECT_FALSE(InitialsPattern::make("")->matches("anything"));
    EXPECT_FALSE(InitialsPattern::make("")->matches(""));
}

// Many short pieces made the regular expression backtrack for minutes; the scan is linear.
TEST(InitialsPatternTest, ManyShortWordsDoNotBacktrack) {
    std::string hostile = "b ";
    for (int i = 0; i < 40; ++i) hostile += "a.";
    EXPECT_FALSE(InitialsPattern::make("aaaaaaaaab")->matches(hostile));
    EXPECT_TRUE(InitialsPattern::make("aaaaaaaaa")->matches(hostile));
}

}  // namespace
}  // namespace swisky
