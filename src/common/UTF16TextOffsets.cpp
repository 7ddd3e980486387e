#include "common/UTF16TextOffsets.h"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace swisky {

namespace {

std::int64_t utf16Length(const std::string& character) {
    return icu::UnicodeString::fromUTF8(character).length();
}

// A text in UTF-16 with its grapheme-cluster boundaries.
class ClusteredText {
public:
    explicit ClusteredText(std::string_view text)
        : units_(icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))) {
        UErrorCode status = U_ZERO_ERROR;
        clusters_.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) clusters_.reset();
        if (clusters_) clusters_->setText(units_);
    }

    std::int64_t length() const { return units_.length(); }
    bool contains(std::int64_t offset) const { return offset >= 0 && offset < length(); }

    // The cluster holding the code unit at `offset` (which lies inside the text).
    std::string clusterAt(std::int64_t offset) const {
        int32_t end = clusters_ ? clusters_->following(static_cast<int32_t>(offset)) : static_cast<int32_t>(offset) + 1;
        int32_t start = clusters_ ? clusters_->preceding(end) : static_cast<int32_t>(offset);
        return slice(start, end);
    }

    // The last cluster ending at or before `offset` (0 < offset <= length), if any.
    std::optional<std::string> clusterEndingBy(std::int64_t offset) const {
        // An offset inside a surrogate pair counts from the pair's start, as ICU's iterators do.
        auto at = static_cast<int32_t>(offset);
        if (at < units_.length()) at = units_.getChar32Start(at);
        int32_t end = !clusters_ || clusters_->isBoundary(at) ? at : clusters_->preceding(at);
        if (end <= 0) return std::nullopt;
        int32_t start = clusters_ ? clusters_->preceding(end) : end - 1;
        return slice(start, end);
    }

    std::string slice(std::int64_t start, std::int64_t end) const {
        std::string result;
        units_.tempSubStringBetween(static_cast<int32_t>(start), static_cast<int32_t>(end)).toUTF8String(result);
        return result;
    }

private:
    icu::UnicodeString units_;
    std::unique_ptr<icu::BreakIterator> clusters_;
};

}  // namespace

bool isNotEmpty(std::string_view text) { return !text.empty(); }

std::optional<std::string> characterAtUTF16Offset(std::string_view text, std::int64_t offset) {
    ClusteredText clustered(text);
    if (!clustered.contains(offset)) return std::nullopt;
    return clustered.clusterAt(offset);
}

std::optional<std::string> characterAfterUTF16Offset(std::string_view text, std::int64_t offset) {
    if (offset < 0) return std::nullopt;
    return characterAtUTF16Offset(text, offset + utf16LengthOfCharacterAt(text, offset));
}

std::optional<std::string> characterBeforeUTF16Offset(std::string_view text, std::int64_t offset) {
    ClusteredText clustered(text);
    if (offset <= 0 || offset > clustered.length()) return std::nullopt;
    return clustered.clusterEndingBy(offset);
}

std::int64_t utf16LengthOfCharacterAt(std::string_view text, std::int64_t offset) {
    auto character = characterAtUTF16Offset(text, offset);
    return character ? utf16Length(*character) : 0;
}

std::int64_t utf16LengthOfCharacterAfter(std::string_view text, std::int64_t offset) {
    auto character = characterAfterUTF16Offset(text, offset);
    return character ? utf16Length(*character) : 0;
}

std::int64_t utf16LengthOfCharacterBefore(std::string_view text, std::int64_t offset) {
    auto character = characterBeforeUTF16Offset(text, offset);
    return character ? utf16Length(*character) : 0;
}

std::optional<std::string> substringBetweenUTF16Offsets(std::string_view text, std::int64_t start, std::int64_t end) {
    ClusteredText clustered(text);
    if (start < 0 || end < 0 || start > clustered.length() || end > clustered.length() || end < start) {
        return std::nullopt;
    }
    return clustered.slice(start, end);
}

}  // namespace swisky
