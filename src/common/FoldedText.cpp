#include "common/FoldedText.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <array>

namespace swisky {

namespace {

// Decompose, drop the combining marks (the diacritics), recompose, lower-case with the root
// (default) mapping.
void appendFoldedWithIcu(std::string_view text, std::string& out) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    auto source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    if (U_FAILURE(status)) {
        source.toLower(icu::Locale::getRoot()).toUTF8String(out);
        return;
    }
    auto decomposed = nfd->normalize(source, status);
    icu::UnicodeString stripped;
    for (int32_t i = 0; i < decomposed.length();) {
        UChar32 c = decomposed.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) stripped.append(c);
        i += U16_LENGTH(c);
    }
    auto composed = nfc->normalize(stripped, status);
    if (U_FAILURE(status)) composed = stripped;
    composed.toLower(icu::Locale::getRoot()).toUTF8String(out);
}

// Folded forms of the two-byte UTF-8 characters (U+0080 to U+07FF: Latin, Greek, Cyrillic,
// Hebrew, Arabic and their combining marks). In that range folding is context-free, character by
// character, except for the capital sigma, whose lower case depends on its neighbours; a text with
// a sigma or any character outside the range is folded whole by ICU.
class TwoByteFolding {
public:
    TwoByteFolding() {
        for (UChar32 c = 0x80; c < 0x800; ++c) {
            auto& entry = entries_[static_cast<std::size_t>(c - 0x80)];
            if (c == 0x03A3) continue;  // capital sigma: context-dependent
            char encoded[4];
            int32_t length = 0;
            U8_APPEND_UNSAFE(encoded, length, c);
            std::string folded;
            appendFoldedWithIcu(std::string_view(encoded, static_cast<std::size_t>(length)), folded);
            if (folded.size() > entry.bytes.size()) continue;
            entry.length = static_cast<std::uint8_t>(folded.size());
            std::copy(folded.begin(), folded.end(), entry.bytes.begin());
            entry.known = true;
        }
    }

    // False when the text needs the whole-text folding.
    bool append(std::string_view text, std::string& out) const {
        std::size_t start = out.size();
        for (std::size_t i = 0; i < text.size();) {
            auto lead = static_cast<unsigned char>(text[i]);
            if (lead < 0x80) {
                out += static_cast<char>(lead >= 'A' && lead <= 'Z' ? lead + 32 : lead);
                ++i;
                continue;
            }
            if ((lead & 0xE0) != 0xC0 || i + 1 >= text.size()) return undo(out, start);
            auto trail = static_cast<unsigned char>(text[i + 1]);
            if ((trail & 0xC0) != 0x80) return undo(out, start);
            UChar32 c = ((lead & 0x1F) << 6) | (trail & 0x3F);
            if (c < 0x80) return undo(out, start);  // overlong
            const auto& entry = entries_[static_cast<std::size_t>(c - 0x80)];
            if (!entry.known) return undo(out, start);
            out.append(entry.bytes.data(), entry.length);
            i += 2;
        }
        return true;
    }

private:
    struct Entry {
        std::array<char, 6> bytes{};
        std::uint8_t length = 0;
        bool known = false;
    };
    static bool undo(std::string& out, std::size_t start) {
        out.resize(start);
        return false;
    }
    std::array<Entry, 0x800 - 0x80> entries_;
};

const TwoByteFolding& twoByteFolding() {
    static const TwoByteFolding folding;
    return folding;
}

constexpr char lowerAscii(unsigned char c) { return static_cast<char>(static_cast<unsigned>(c) - 'A' < 26u ? c + 32 : c); }

}  // namespace

void appendFoldedText(std::string_view text, std::string& out) {
    // Most control texts are ASCII: nothing to decompose, letters lower-case one by one.
    std::size_t start = out.size();
    out.resize(start + text.size());
    char* folded = out.data() + start;
    unsigned char high = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        high |= c;
        folded[i] = lowerAscii(c);
    }
    if (high < 0x80) return;
    out.resize(start);
    if (!twoByteFolding().append(text, out)) appendFoldedWithIcu(text, out);
}

std::string foldedText(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    appendFoldedText(text, folded);
    return folded;
}

}  // namespace swisky
