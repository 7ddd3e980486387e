#include "foundation/Predicate.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <string>
#include <vector>

namespace swisky {

namespace {

enum class Operator { equal, notEqual, less, lessOrEqual, greater, greaterOrEqual };

enum class TokenKind { identifier, number, text, op, conjunction, end };

struct Token {
    TokenKind kind = TokenKind::end;
    std::string text;  // identifier or text literal contents
    Value number;      // number literal
    Operator op = Operator::equal;
};

bool isIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Words of the format language that can never be key path segments.
bool isReservedWord(std::string_view word) {
    for (std::string_view reserved : {"AND", "OR", "NOT", "IN", "LIKE", "MATCHES", "CONTAINS", "BETWEEN", "BEGINSWITH",
                                      "ENDSWITH", "ANY", "ALL", "SOME", "NONE", "NULL", "NIL", "TRUE", "FALSE", "YES",
                                      "NO", "TRUEPREDICATE", "FALSEPREDICATE", "SELF"})
        if (equalsIgnoringCase(word, reserved)) return true;
    return false;
}

// Splits a format text into tokens; absent when it holds anything outside the subset.
class Lexer {
public:
    explicit Lexer(std::string_view input) : input_(input) {}

    std::optional<std::vector<Token>> tokens() {
        std::vector<Token> result;
        while (true) {
            skipWhitespace();
            if (atEnd()) {
                result.push_back(Token{});
                return result;
            }
            auto token = next();
            if (!token) return std::nullopt;
            result.push_back(std::move(*token));
        }
    }

private:
    bool atEnd() const { return pos_ >= input_.size(); }
    char peek(std::size_t ahead = 0) const { return pos_ + ahead < input_.size() ? input_[pos_ + ahead] : '\0'; }

    void skipWhitespace() {
        while (!atEnd() && std::isspace(static_cast<unsigned char>(peek()))) ++pos_;
    }

    std::optional<Token> next() {
        char c = peek();
        if (isIdentifierStart(c)) return identifierOrKeyword();
        if (isDigit(c) || (c == '-' && isDigit(peek(1)))) return number();
        if (c == '"' || c == '\'') return quotedText(c);
        if (c == '&' && peek(1) == '&') {
            pos_ += 2;
            return Token{.kind = TokenKind::conjunction};
        }
        return comparisonOperator();
    }

    // A dotted key path ("kCGWindowBounds.X"), or the word AND in any case.
    std::optional<Token> identifierOrKeyword() {
        std::size_t start = pos_;
        while (true) {
            std::size_t segmentStart = pos_;
            if (!isIdentifierStart(peek())) return std::nullopt;
            while (isIdentifierChar(peek())) ++pos_;
            std::string_view segment = input_.substr(segmentStart, pos_ - segmentStart);
            bool isWholeWord = segmentStart == start && peek() != '.';
            if (isWholeWord && equalsIgnoringCase(segment, "AND")) return Token{.kind = TokenKind::conjunction};
            if (isReservedWord(segment)) return std::nullopt;
            if (peek() != '.') break;
            ++pos_;
        }
        return Token{.kind = TokenKind::identifier, .text = std::string(input_.substr(start, pos_ - start))};
    }

    // An integer or a decimal, possibly negative.
    std::optional<Token> number() {
        std::size_t start = pos_;
        if (peek() == '-') ++pos_;
        while (isDigit(peek())) ++pos_;
        bool isDecimal = false;
        if (peek() == '.') {
            if (!isDigit(peek(1))) return std::nullopt;
            isDecimal = true;
            ++pos_;
            while (isDigit(peek())) ++pos_;
        }
        if (isIdentifierChar(peek()) || peek() == '.') return std::nullopt;
        const char* first = input_.data() + start;
        const char* last = input_.data() + pos_;
        if (isDecimal) {
            double value = 0;
            auto [end, error] = std::from_chars(first, last, value);
            if (error != std::errc{} || end != last) return std::nullopt;
            return Token{.kind = TokenKind::number, .number = Value(value)};
        }
        long long value = 0;
        auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc{} || end != last) return std::nullopt;
        return Token{.kind = TokenKind::number, .number = Value(value)};
    }

    // A "double" or 'single' quoted text; a backslash escapes the next character.
    std::optional<Token> quotedText(char quote) {
        ++pos_;
        std::string text;
        while (!atEnd()) {
            char c = input_[pos_++];
            if (c == quote) return Token{.kind = TokenKind::text, .text = std::move(text)};
            if (c != '\\') {
                text.push_back(c);
                continue;
            }
            if (atEnd()) return std::nullopt;
            char escaped = input_[pos_++];
            switch (escaped) {
            case '"': case '\'': case '\\': text.push_back(escaped); break;
            case 'n': text.push_back('\n'); break;
            case 't': text.push_back('\t'); break;
            case 'r': text.push_back('\r'); break;
            default: return std::nullopt;
            }
        }
        return std::nullopt;  // unterminated
    }

    std::optional<Token> comparisonOperator() {
        struct Spelling {
            std::string_view text;
            Operator op;
        };
        // Two-character spellings first, so "==" is not read as "=" twice.
        static constexpr Spelling spellings[] = {
            {"==", Operator::equal},       {"!=", Operator::notEqual},     {"<=", Operator::lessOrEqual},
            {">=", Operator::greaterOrEqual}, {"=", Operator::equal},      {"<", Operator::less},
            {">", Operator::greater},
        };
        for (const auto& spelling : spellings) {
            if (input_.substr(pos_, spelling.text.size()) == spelling.text) {
                pos_ += spelling.text.size();
                return Token{.kind = TokenKind::op, .op = spelling.op};
            }
        }
        return std::nullopt;
    }

    std::string_view input_;
    std::size_t pos_ = 0;
};

struct Comparison {
    std::string keyPath;
    Operator op;
    Value literal;
};

template <class T>
int threeWay(T x, T y) {
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Exact order of an integer and a float that is not NaN, whatever their size: the float's whole
// part is compared as an integer (it is exact below 2^63), then its fraction.
int compareIntegerWithFloat(std::int64_t integer, double number) {
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (number >= kTwoTo63) return -1;
    if (number < -kTwoTo63) return 1;
    double whole = std::trunc(number);
    auto wholeInteger = static_cast<std::int64_t>(whole);
    if (integer != wholeInteger) return threeWay(integer, wholeInteger);
    return threeWay(0.0, number - whole);
}

// Exact order of two numbers. Integers beyond 2^53 have no exact float, so an integer never turns
// into one to be compared; absent for NaN.
std::optional<int> compareNumbers(const Value& a, const Value& b) {
    auto x = a.asInteger();
    auto y = b.asInteger();
    if (x && y) return threeWay(*x, *y);
    double fx = *a.asNumber();
    double fy = *b.asNumber();
    if (std::isnan(fx) || std::isnan(fy)) return std::nullopt;
    if (x) return compareIntegerWithFloat(*x, fy);
    if (y) return -compareIntegerWithFloat(*y, fx);
    return threeWay(fx, fy);
}

// Three-way order of two values of the same kind; absent when the kinds differ or cannot be ordered.
std::optional<int> compareValues(const Value& a, const Value& b) {
    if (a.isNumber() && b.isNumber()) return compareNumbers(a, b);
    if (a.isText() && b.isText()) {
        return threeWay(a.asText()->compare(*b.asText()), 0);
    }
    return std::nullopt;
}

bool evaluate(const Comparison& comparison, const Value& object) {
    auto order = compareValues(object.valueForKeyPath(comparison.keyPath), comparison.literal);
    // A missing key or a value of another kind is unequal to the literal and never ordered against it.
    if (!order) return comparison.op == Operator::notEqual;
    switch (comparison.op) {
    case Operator::equal: return *order == 0;
    case Operator::notEqual: return *order != 0;
    case Operator::less: return *order < 0;
    case Operator::lessOrEqual: return *order <= 0;
    case Operator::greater: return *order > 0;
    case Operator::greaterOrEqual: return *order >= 0;
    }
    return false;
}

}  // namespace

struct NSPredicate::Node {
    std::vector<Comparison> comparisons;  // all must hold
};

namespace {

// conjunction := comparison (("&&" | AND) comparison)*
// comparison  := keyPath operator literal
std::optional<std::vector<Comparison>> parse(const std::vector<Token>& tokens) {
    std::vector<Comparison> comparisons;
    std::size_t i = 0;
    while (true) {
        if (i + 3 > tokens.size()) return std::nullopt;
        const Token& key = tokens[i];
        const Token& op = tokens[i + 1];
        const Token& literal = tokens[i + 2];
        if (key.kind != TokenKind::identifier || op.kind != TokenKind::op) return std::nullopt;
        if (literal.kind == TokenKind::number)
            comparisons.push_back({key.text, op.op, literal.number});
        else if (literal.kind == TokenKind::text)
            comparisons.push_back({key.text, op.op, Value(literal.text)});
        else
            return std::nullopt;
        i += 3;
        if (tokens[i].kind == TokenKind::end) return comparisons;
        if (tokens[i].kind != TokenKind::conjunction) return std::nullopt;
        ++i;
    }
}

}  // namespace

std::optional<NSPredicate> NSPredicate::predicateWithFormat(std::string_view format) {
    auto tokens = Lexer(format).tokens();
    if (!tokens) return std::nullopt;
    auto comparisons = parse(*tokens);
    if (!comparisons) return std::nullopt;
    return NSPredicate(std::make_shared<const Node>(Node{std::move(*comparisons)}));
}

bool NSPredicate::evaluateWithObject(const Value& object) const {
    for (const auto& comparison : root_->comparisons)
        if (!evaluate(comparison, object)) return false;
    return true;
}

}  // namespace swisky
