#pragma once

#include <QList>
#include <QString>

#include <cstdio>
#include <string>
#include <string_view>

// How a parameterised case shows itself in ctest's listing and in a failure: one line of ASCII.
namespace swisky::testing {

// The text in double quotes: printable ASCII as it is, \n \r \t escaped, every other character as its
// code point (\u{301}), so that blanks, marks and look-alike characters tell their cases apart.
inline std::string quotedForCaseName(std::string_view utf8) {
    std::string quoted = "\"";
    for (char32_t c : QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4()) {
        if (c == '\n') quoted += "\\n";
        else if (c == '\r') quoted += "\\r";
        else if (c == '\t') quoted += "\\t";
        else if (c == '"' || c == '\\') quoted += {'\\', static_cast<char>(c)};
        else if (c >= 0x20 && c < 0x7f) quoted += static_cast<char>(c);
        else {
            char codePoint[16];
            std::snprintf(codePoint, sizeof codePoint, "\\u{%X}", static_cast<unsigned>(c));
            quoted += codePoint;
        }
    }
    return quoted + "\"";
}

}  // namespace swisky::testing
