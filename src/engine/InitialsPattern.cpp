#include "engine/InitialsPattern.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace swisky {

namespace {

// Each character is a literal piece: every ASCII punctuation character gets a backslash, which
// ICU reads as "this character itself" (letters and digits never do, and need none).
void appendEscaped(const icu::UnicodeString& character, icu::UnicodeString& pattern) {
    for (int32_t i = 0; i < character.length(); ++i) {
        char16_t c = character.charAt(i);
        bool punctuation = c < 0x80 && c > 0x20 && c != 0x7F && !u_isalnum(c);
        if (punctuation) pattern.append(u'\\');
        pattern.append(c);
    }
}

// Extended grapheme clusters of the text, in the default locale.
std::vector<icu::UnicodeString> characters(const icu::UnicodeString& text) {
    std::vector<icu::UnicodeString> result;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(icu::BreakIterator::createCharacterInstance(icu::Locale::getDefault(), status));
    if (U_FAILURE(status) || !breaks) {
        for (int32_t i = 0; i < text.length();) {
            int32_t next = text.moveIndex32(i, 1);
            result.emplace_back(text, i, next - i);
            i = next;
        }
        return result;
    }
    breaks->setText(text);
    for (int32_t start = breaks->first(), end = breaks->next(); end != icu::BreakIterator::DONE;
         start = end, end = breaks->next())
        result.emplace_back(text, start, end - start);
    return result;
}

icu::UnicodeString fromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

icu::UnicodeString patternOf(const std::vector<icu::UnicodeString>& characters) {
    icu::UnicodeString pattern;
    for (const auto& character : characters) {
        pattern.append(u"\\b");
        appendEscaped(character, pattern);
        pattern.append(u"(\\S* *)");
    }
    return pattern;
}

// The character sets of the regular expression's "\w" and "\s", as ICU defines them.
struct CharacterClasses {
    icu::UnicodeSet word;
    icu::UnicodeSet space;
    CharacterClasses() {
        UErrorCode status = U_ZERO_ERROR;
        word.applyPattern(u"[\\p{Alphabetic}\\p{M}\\p{Nd}\\p{Pc}\\u200c\\u200d]", status);
        space.applyPattern(u"[\\p{WhiteSpace}]", status);
        word.freeze();
        space.freeze();
    }
};

const CharacterClasses& classes() {
    static const CharacterClasses sets;
    return sets;
}

// Invalid bytes read as U+FFFD, as they do through a UTF-8 UText.
inline UChar32 codePointAt(std::string_view text, std::size_t& offset) {
    if (static_cast<unsigned char>(text[offset]) < 0x80) return static_cast<unsigned char>(text[offset++]);
    UChar32 c = 0;
    auto i = static_cast<int32_t>(offset);
    U8_NEXT_OR_FFFD(text.data(), i, static_cast<int32_t>(text.size()), c);
    offset = static_cast<std::size_t>(i);
    return c;
}

// Combining marks and format characters are looked through by "\b".
inline bool isIgnoredByBoundary(UChar32 c) {
    if (c < 0x80) return false;
    return u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND) || u_charType(c) == U_FORMAT_CHAR;
}

// The two sets, with ASCII answered without ICU: letters, digits and the underscore are word
// characters; tab to carriage return and the blank are spaces.
inline bool isWordCharacter(UChar32 c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    return classes().word.contains(c);
}

inline bool isSpace(UChar32 c) {
    if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
    return classes().space.contains(c);
}

// Every place of the longest typed text, one bit each; the scan dispatches on 1 to 4 words.
using AllPlaces = std::array<std::uint64_t, InitialsPattern::kMaxCharacters / 64>;
static_assert(std::tuple_size_v<AllPlaces> == 4);

// A set of places in the typed text held in W machine words: what the scan carries per character.
template <std::size_t W>
struct Places {
    std::array<std::uint64_t, W> words{};

    static Places of(const AllPlaces& bits) {
        Places places;
        std::copy_n(bits.begin(), W, places.words.begin());
        return places;
    }
    bool none() const {
        std::uint64_t any = 0;
        for (auto word : words) any |= word;
        return any == 0;
    }
    bool test(std::size_t place) const { return (words[place / 64] >> (place % 64)) & 1u; }
    void set(std::size_t place) { words[place / 64] |= std::uint64_t{1} << (place % 64); }
    void clear() { words.fill(0); }
    Places& operator|=(const Places& other) {
        for (std::size_t i = 0; i < W; ++i) words[i] |= other.words[i];
        return *this;
    }
    Places operator&(const Places& other) const {
        Places both;
        for (std::size_t i = 0; i < W; ++i) both.words[i] = words[i] & other.words[i];
        return both;
    }
    // Every place moved to the next one: the character after each found one.
    Places next() const {
        Places moved;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < W; ++i) {
            moved.words[i] = (words[i] << 1) | carry;
            carry = words[i] >> 63;
        }
        return moved;
    }
    AllPlaces bits() const {
        AllPlaces all{};
        std::copy_n(words.begin(), W, all.begin());
        return all;
    }
};

}  // namespace

icu::UnicodeString InitialsPattern::patternText(std::string_view foldedText) {
    return patternOf(characters(fromUtf8(foldedText)));
}

std::unique_ptr<InitialsPattern> InitialsPattern::make(std::string_view foldedText) {
    std::unique_ptr<InitialsPattern> initials(new InitialsPattern);
    auto typed = characters(fromUtf8(foldedText));
    if (typed.size() > kMaxCharacters) return initials;
    for (const auto& character : typed) {
        std::string piece;
        character.toUTF8String(piece);
        initials->pieces_.push_back(std::move(piece));
    }
    auto& literals = initials->literals_;
    for (std::size_t place = 0; place < initials->pieces_.size(); ++place) {
        const auto& piece = initials->pieces_[place];
        auto same = std::find_if(literals.begin(), literals.end(), [&](const Literal& l) { return l.text == piece; });
        if (same == literals.end()) {
            auto index = static_cast<std::uint16_t>(literals.size());
            std::size_t offset = 0;
            UChar32 first = codePointAt(piece, offset);
            if (first >= 0 && first < 0x80) initials->asciiLiterals_[first].push_back(index);
            else initials->otherLiterals_[first].push_back(index);
            literals.push_back({piece, {}});
            same = literals.end() - 1;
        }
        same->places[place / 64] |= std::uint64_t{1} << (place % 64);
    }
    return initials;
}

// The pieces occur in order without overlapping: necessary for a match, and found with plain
// substring searches, so most subjects are settled without the scan.
bool InitialsPattern::occurInOrder(std::string_view subject) const {
    std::size_t from = 0;
    for (const auto& piece : pieces_) {
        auto found = subject.find(piece, from);
        if (found == std::string_view::npos) return false;
        from = found + piece.size();
    }
    return true;
}

inline const std::vector<std::uint16_t>& InitialsPattern::literalsStartingWith(UChar32 c) const {
    static const std::vector<std::uint16_t> none;
    if (c >= 0 && c < 0x80) return asciiLiterals_[c];
    auto found = otherLiterals_.find(c);
    return found == otherLiterals_.end() ? none : found->second;
}

bool InitialsPattern::matches(std::string_view foldedSubject) {
    if (pieces_.empty() || !occurInOrder(foldedSubject)) return false;
    switch ((pieces_.size() + 63) / 64) {
        case 1: return scan<1>(foldedSubject);
        case 2: return scan<2>(foldedSubject);
        case 3: return scan<3>(foldedSubject);
        default: return scan<4>(foldedSubject);
    }
}

// One pass over the subject. `inWord` holds the characters whose start may lie here after "\S*"
// alone, `inBlanks` those that got here through at least one blank of " *": a blank moves the
// first into the second, any other character ends the second, and a space other than a blank ends
// both. Character k found at a word start, if it may start there, lets character k + 1 start right
// after it. The first character may start anywhere.
template <std::size_t W>
bool InitialsPattern::scan(std::string_view subject) {
    using Set = Places<W>;
    const std::size_t last = pieces_.size() - 1;
    Set inWord, inBlanks, startingNext;
    bool blanksHeld = false, startsNext = false;
    bool afterWordCharacter = false;  // the last character that "\b" does not look through
    scheduled_.clear();
    for (std::size_t offset = 0; offset < subject.size();) {
        if (startsNext) {
            inWord |= startingNext;
            startingNext.clear();
            startsNext = false;
        }
        if (!scheduled_.empty())
            std::erase_if(scheduled_, [&](const auto& entry) {
                // At or, in a subject that is no valid UTF-8, inside the character just passed.
                if (entry.first > offset) return false;
                inWord |= Set::of(entry.second);
                return true;
            });
        const std::size_t at = offset;
        const UChar32 c = codePointAt(subject, offset);
        const bool ignored = isIgnoredByBoundary(c);
        const bool word = !ignored && isWordCharacter(c);
        const auto& literals = literalsStartingWith(c);
        if (!literals.empty() && !ignored && word != afterWordCharacter) {
            Set may = inWord;
            if (blanksHeld) may |= inBlanks;
            may.set(0);
            for (auto index : literals) {
                const auto& literal = literals_[index];
                // A literal of just this ASCII character needs no comparing.
                const bool whole = literal.text.size() == offset - at;
                if (!(whole && c < 0x80) && subject.compare(at, literal.text.size(), literal.text) != 0) continue;
                const Set found = may & Set::of(literal.places);
                if (found.none()) continue;
                if (found.test(last)) return true;
                if (whole) {
                    startingNext |= found.next();
                    startsNext = true;
                } else {
                    scheduled_.emplace_back(at + literal.text.size(), found.next().bits());
                }
            }
        }
        if (c == ' ') {
            inBlanks |= inWord;
            inWord.clear();
            blanksHeld = true;
        } else if (isSpace(c)) {
            inWord.clear();
            inBlanks.clear();
            blanksHeld = false;
        } else if (blanksHeld) {
            inBlanks.clear();
            blanksHeld = false;
        }
        if (!ignored) afterWordCharacter = word;
    }
    return false;
}

}  // namespace swisky
