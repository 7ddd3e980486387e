#include "engine/ElementDescription.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace swisky {

namespace {

constexpr std::string_view kIndent = "    ";

std::string optionalText(const std::optional<std::string>& text) {
    if (!text) return "nil";
    return "Optional(" + quotedLiteral(*text) + ")";
}

std::string urlText(const std::optional<URL>& url) {
    if (!url) return "nil";
    return "URL(string: \"" + url->absoluteString + "\")";
}

std::string line(std::string_view name, const std::string& text) {
    return std::string(kIndent) + std::string(name) + ": " + text + ",\n";
}

}  // namespace

std::string decimalText(double number) {
    // Plain digits for everyday magnitudes, an exponent only for very large or very small numbers.
    double magnitude = std::fabs(number);
    bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e16);
    char buffer[400];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number,
                                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    std::string text(buffer, error == std::errc() ? end : buffer);
    if (text.find_first_of(".en") == std::string::npos) text += ".0";  // neither fraction, exponent, inf nor nan
    return text;
}

std::string quotedLiteral(std::string_view text) {
    std::string result = "\"";
    for (char c : text) {
        switch (c) {
            case '"': result += "\\\""; break;
            case '\\': result += "\\\\"; break;
            case '\n': result += "\\n"; break;
            case '\r': result += "\\r"; break;
            case '\t': result += "\\t"; break;
            case '\0': result += "\\0"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    char escaped[16];
                    std::snprintf(escaped, sizeof escaped, "\\u{%x}", static_cast<unsigned>(static_cast<unsigned char>(c)));
                    result += escaped;
                } else {
                    result += c;
                }
        }
    }
    return result + "\"";
}

std::string_view roleCaseName(AccessibilityElementRole role) {
    switch (role) {
        case AccessibilityElementRole::button: return "button";
        case AccessibilityElementRole::checkBox: return "checkBox";
        case AccessibilityElementRole::column: return "column";
        case AccessibilityElementRole::comboBox: return "comboBox";
        case AccessibilityElementRole::group: return "group";
        case AccessibilityElementRole::heading: return "heading";
        case AccessibilityElementRole::link: return "link";
        case AccessibilityElementRole::list: return "list";
        case AccessibilityElementRole::menuBarItem: return "menuBarItem";
        case AccessibilityElementRole::opaqueProviderGroup: return "opaqueProviderGroup";
        case AccessibilityElementRole::outline: return "outline";
        case AccessibilityElementRole::row: return "row";
        case AccessibilityElementRole::scrollArea: return "scrollArea";
        case AccessibilityElementRole::scrollBar: return "scrollBar";
        case AccessibilityElementRole::splitGroup: return "splitGroup";
        case AccessibilityElementRole::splitter: return "splitter";
        case AccessibilityElementRole::staticText: return "staticText";
        case AccessibilityElementRole::table: return "table";
        case AccessibilityElementRole::tabGroup: return "tabGroup";
        case AccessibilityElementRole::textArea: return "textArea";
        case AccessibilityElementRole::textField: return "textField";
        case AccessibilityElementRole::toolbar: return "toolbar";
        case AccessibilityElementRole::radioButton: return "radioButton";
        case AccessibilityElementRole::webArea: return "webArea";
        case AccessibilityElementRole::window: return "window";
        case AccessibilityElementRole::someOtherShit: return "someOtherShit";
    }
    return "someOtherShit";
}

std::string elementDescription(const AccessibilityElement& element) {
    CGPoint position = element.position();
    CGSize size = element.size();
    std::string text = "AccessibilityElement(\n";
    text += line("role", "." + std::string(roleCaseName(element.role())));
    text += line("roleDescription", "\"" + element.roleDescription() + "\"");
    text += line("subrole", optionalText(element.subrole()));
    text += line("label", optionalText(element.label()));
    text += line("title", optionalText(element.title()));
    text += line("help", optionalText(element.help()));
    text += line("position", "CGPoint(x: " + decimalText(position.x) + ", y: " + decimalText(position.y) + ")");
    text += line("size", "CGSize(width: " + decimalText(size.width) + ", height: " + decimalText(size.height) + ")");
    text += line("value", optionalText(element.value()));
    text += line("valueDescription", optionalText(element.valueDescription()));
    text += line("placeholder", optionalText(element.placeholder()));
    text += std::string(kIndent) + "url: " + urlText(element.url()) + "\n";
    text += "),\n";
    return text;
}

}  // namespace swisky
