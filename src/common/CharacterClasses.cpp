#include "common/CharacterClasses.h"

#include <optional>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace swisky {

namespace {

std::optional<UChar32> firstScalar(std::string_view character) {
    if (character.empty()) return std::nullopt;
    int32_t index = 0;
    UChar32 scalar = 0;
    U8_NEXT(character.data(), index, static_cast<int32_t>(character.size()), scalar);
    if (scalar < 0) return std::nullopt;  // ill-formed UTF-8
    return scalar;
}

bool isAlphabeticOrNumeric(UChar32 c) {
    return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isPunctuation(UChar32 c) { return (U_GET_GC_MASK(c) & U_GC_P_MASK) != 0; }
bool isSymbol(UChar32 c) { return (U_GET_GC_MASK(c) & U_GC_S_MASK) != 0; }

bool endsALine(UChar32 c) {
    switch (c) {
        case 0x000A: case 0x000B: case 0x000C: case 0x000D: case 0x0085: case 0x2028: case 0x2029:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool isWordCharacter(std::string_view character) {
    auto c = firstScalar(character);
    return c && (isAlphabeticOrNumeric(*c) || *c == '_');
}

bool isPunctuationCharacter(std::string_view character) {
    auto c = firstScalar(character);
    return c && isPunctuation(*c) && *c != '_';
}

bool isInlineWhitespace(std::string_view character) {
    auto c = firstScalar(character);
    return c && u_hasBinaryProperty(*c, UCHAR_WHITE_SPACE) && !endsALine(*c);
}

bool isNonBlankCharacter(std::string_view character) {
    auto c = firstScalar(character);
    return c && (isAlphabeticOrNumeric(*c) || isPunctuation(*c) || isSymbol(*c));
}

}  // namespace swisky
