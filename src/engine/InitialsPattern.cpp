#include "engine/InitialsPattern.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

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

}  // namespace

icu::UnicodeString InitialsPattern::patternText(std::string_view foldedText) {
    return patternOf(characters(fromUtf8(foldedText)));
}

std::unique_ptr<InitialsPattern> InitialsPattern::make(std::string_view foldedText) {
    auto pieces = characters(fromUtf8(foldedText));
    std::unique_ptr<InitialsPattern> initials(new InitialsPattern);
    UErrorCode status = U_ZERO_ERROR;
    initials->pattern_.reset(icu::RegexPattern::compile(patternOf(pieces), 0, status));
    if (U_FAILURE(status) || !initials->pattern_) return nullptr;
    initials->matcher_.reset(initials->pattern_->matcher(status));
    if (U_FAILURE(status) || !initials->matcher_) return nullptr;
    for (const auto& character : pieces) {
        std::string literal;
        character.toUTF8String(literal);
        if (std::find(initials->literals_.begin(), initials->literals_.end(), literal) == initials->literals_.end())
            initials->literals_.push_back(std::move(literal));
    }
    return initials;
}

bool InitialsPattern::matches(std::string_view foldedSubject) {
    for (const auto& literal : literals_)
        if (foldedSubject.find(literal) == std::string_view::npos) return false;
    UErrorCode status = U_ZERO_ERROR;
    UText subject = UTEXT_INITIALIZER;
    utext_openUTF8(&subject, foldedSubject.data(), static_cast<int64_t>(foldedSubject.size()), &status);
    if (U_FAILURE(status)) return false;
    matcher_->reset(&subject);  // the matcher keeps a shallow clone; the next reset replaces it
    bool found = matcher_->find(status) && U_SUCCESS(status);
    utext_close(&subject);
    return found;
}

}  // namespace swisky
