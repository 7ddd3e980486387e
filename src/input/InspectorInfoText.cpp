#include "input/InspectorInfoText.h"

#include <algorithm>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace swisky {

namespace {

// Another application's value may be huge; 128 characters never need more than this many bytes
// unless each carries hundreds of combining marks.
constexpr std::size_t kMaxBytesRead = 64 * 1024;

void appendLine(std::string& text, const std::optional<std::string>& entry) {
    if (!entry || entry->empty()) return;
    text += "\u2022 ";
    text += *entry;
    text += '\n';
}

bool repeats(const std::optional<std::string>& help, const std::optional<std::string>& other) {
    return other && help == other;
}

}  // namespace

std::string firstCharactersWithEllipsis(const std::string& text, std::size_t count) {
    auto bytes = std::min(text.size(), kMaxBytesRead);
    while (bytes < text.size() && bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
    auto units = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(bytes)));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> clusters(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !clusters) return text;
    clusters->setText(units);
    int32_t end = clusters->first();
    std::size_t taken = 0;
    for (; taken < count; ++taken) {
        int32_t next = clusters->next();
        if (next == icu::BreakIterator::DONE) break;
        end = next;
    }
    bool more = (taken == count && clusters->next() != icu::BreakIterator::DONE) || bytes < text.size();
    if (!more) return text;
    std::string prefix;
    units.tempSubString(0, end).toUTF8String(prefix);
    return prefix + "...";
}

std::string inspectorInfoText(const AccessibilityElement& element) {
    std::string text;
    appendLine(text, element.label());
    appendLine(text, element.title());
    if (!repeats(element.help(), element.label()) && !repeats(element.help(), element.title()))
        appendLine(text, element.help());
    appendLine(text, element.valueDescription());
    appendLine(text, element.placeholder());
    appendLine(text, element.roleDescription());
    appendLine(text, element.subrole());
    if (element.value()) appendLine(text, firstCharactersWithEllipsis(*element.value(), kInspectorValueCharacters));
    return text;
}

}  // namespace swisky
