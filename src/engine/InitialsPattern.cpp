#include "engine/InitialsPattern.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <optional>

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
UChar32 codePointAt(std::string_view text, std::size_t& offset) {
    UChar32 c = 0;
    auto i = static_cast<int32_t>(offset);
    U8_NEXT_OR_FFFD(text.data(), i, static_cast<int32_t>(text.size()), c);
    offset = static_cast<std::size_t>(i);
    return c;
}

UChar32 codePointBefore(std::string_view text, std::size_t& offset) {
    UChar32 c = 0;
    auto i = static_cast<int32_t>(offset);
    U8_PREV_OR_FFFD(text.data(), 0, i, c);
    offset = static_cast<std::size_t>(i);
    return c;
}

// Combining marks and format characters are looked through by "\b".
bool isIgnoredByBoundary(UChar32 c) {
    if (c < 0x80) return false;
    return u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND) || u_charType(c) == U_FORMAT_CHAR;
}

// The two sets, with ASCII answered without ICU: letters, digits and the underscore are word
// characters; tab to carriage return and the blank are spaces.
bool isWordCharacter(UChar32 c) {
    if (c < 0x80) return std::isalnum(c) || c == '_';
    return classes().word.contains(c);
}

bool isSpace(UChar32 c) {
    if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
    return classes().space.contains(c);
}

// "\b" at a character start: a change between word and non-word characters, the end of the
// subject reading as a non-word character and nothing ever beginning at a combining one.
bool isWordBoundary(std::string_view text, std::size_t offset) {
    bool here = false;
    if (offset < text.size()) {
        std::size_t next = offset;
        UChar32 c = codePointAt(text, next);
        if (isIgnoredByBoundary(c)) return false;
        here = isWordCharacter(c);
    }
    bool before = false;
    while (offset > 0) {
        UChar32 c = codePointBefore(text, offset);
        if (!isIgnoredByBoundary(c)) {
            before = isWordCharacter(c);
            break;
        }
    }
    return here != before;
}

}  // namespace

icu::UnicodeString InitialsPattern::patternText(std::string_view foldedText) {
    return patternOf(characters(fromUtf8(foldedText)));
}

std::unique_ptr<InitialsPattern> InitialsPattern::make(std::string_view foldedText) {
    std::unique_ptr<InitialsPattern> initials(new InitialsPattern);
    for (const auto& character : characters(fromUtf8(foldedText))) {
        std::string piece;
        character.toUTF8String(piece);
        initials->pieces_.push_back(std::move(piece));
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

// Where piece k may start: from the ends of its earlier finds, which come in increasing order, to
// wherever "\S* *" reaches from them.
void InitialsPattern::Reach::clear() {
    starts.clear();
    head = 0;
    latest = std::string_view::npos;
}

void InitialsPattern::Reach::add(std::size_t from) {
    if (starts.empty() || starts.back() != from) starts.push_back(from);
}

// Only the latest start at or before the offset matters: "\S* *" reaches the offset from a start
// unless a space lies between them that is not one of the blanks just before the offset, and the
// later the start, the fewer characters lie between.
bool InitialsPattern::Reach::covers(std::size_t offset, std::size_t reachableFrom) {
    while (head < starts.size() && starts[head] <= offset) latest = starts[head++];
    return latest != std::string_view::npos && latest >= reachableFrom;
}

// One pass over the subject: a piece found at a word start where it may start lets the next piece
// start anywhere "\S* *" reaches from its end. How far that is becomes known as the pass goes on,
// so a match near the start of a long text is found without reading the rest.
bool InitialsPattern::matches(std::string_view foldedSubject) {
    if (pieces_.empty() || !occurInOrder(foldedSubject)) return false;
    reach_.resize(pieces_.size());
    for (auto& reach : reach_) reach.clear();
    std::size_t frontier = 0;       // the last piece that may start somewhere
    std::size_t reachableFrom = 0;  // starts before this cannot reach the offset
    std::size_t afterSpace = 0;     // just past the start of the last space character
    for (std::size_t offset = 0; offset < foldedSubject.size();) {
        std::optional<bool> boundary;
        for (std::size_t k = 0; k <= frontier; ++k) {
            const auto& piece = pieces_[k];
            if (foldedSubject.compare(offset, piece.size(), piece) != 0) continue;
            if (k > 0 && !reach_[k].covers(offset, reachableFrom)) continue;
            if (!boundary) boundary = isWordBoundary(foldedSubject, offset);
            if (!*boundary) break;
            if (k + 1 == pieces_.size()) return true;
            reach_[k + 1].add(offset + piece.size());
            frontier = std::max(frontier, k + 1);
        }
        std::size_t at = offset;
        UChar32 c = codePointAt(foldedSubject, offset);
        if (c == ' ') afterSpace = at + 1;                        // blanks extend every block before them
        else if (isSpace(c)) afterSpace = reachableFrom = at + 1;  // other spaces end them
        else reachableFrom = afterSpace;                           // so does a non-space after a space
    }
    return false;
}

}  // namespace swisky
