#include "foundation/Value.h"

#include <cmath>

namespace swisky {

bool AXUIElementEqual(const AXUIElementRef& a, const AXUIElementRef& b) {
    if (!a || !b) return !a && !b;
    return a == b || a->sameElement(*b);
}

std::optional<bool> Value::asBool() const {
    if (auto b = std::get_if<bool>(&storage_)) return *b;
    if (auto i = std::get_if<std::int64_t>(&storage_)) return *i != 0;
    if (auto d = std::get_if<double>(&storage_)) return *d != 0;
    return std::nullopt;
}

std::optional<std::int64_t> Value::asInteger() const {
    if (auto b = std::get_if<bool>(&storage_)) return *b ? 1 : 0;
    if (auto i = std::get_if<std::int64_t>(&storage_)) return *i;
    if (auto d = std::get_if<double>(&storage_)) {
        if (std::isfinite(*d) && std::trunc(*d) == *d && std::abs(*d) < 9.2e18) return static_cast<std::int64_t>(*d);
    }
    return std::nullopt;
}

std::optional<double> Value::asNumber() const {
    if (auto b = std::get_if<bool>(&storage_)) return *b ? 1.0 : 0.0;
    if (auto i = std::get_if<std::int64_t>(&storage_)) return static_cast<double>(*i);
    if (auto d = std::get_if<double>(&storage_)) return *d;
    return std::nullopt;
}

std::optional<std::string> Value::text() const {
    if (auto s = asText()) return *s;
    return std::nullopt;
}

std::optional<CGPoint> Value::asPoint() const {
    if (auto p = std::get_if<CGPoint>(&storage_)) return *p;
    return std::nullopt;
}

std::optional<CGSize> Value::asSize() const {
    if (auto s = std::get_if<CGSize>(&storage_)) return *s;
    return std::nullopt;
}

std::optional<CGRect> Value::asRect() const {
    if (auto r = std::get_if<CGRect>(&storage_)) return *r;
    return std::nullopt;
}

std::optional<CFRange> Value::asRange() const {
    if (auto r = std::get_if<CFRange>(&storage_)) return *r;
    return std::nullopt;
}

AXUIElementRef Value::asElement() const {
    if (auto e = std::get_if<AXUIElementRef>(&storage_)) return *e;
    return nullptr;
}

const ValueList* Value::asList() const {
    if (auto l = std::get_if<List>(&storage_)) return l->get();
    return nullptr;
}

const ValueDict* Value::asDict() const {
    if (auto d = std::get_if<Dict>(&storage_)) return d->get();
    return nullptr;
}

std::optional<AXError> Value::asError() const {
    if (auto e = std::get_if<AXErrorPlaceholder>(&storage_)) return e->code;
    return std::nullopt;
}

Value Value::valueForKey(std::string_view key) const {
    auto dict = asDict();
    if (!dict) return {};
    auto it = dict->find(key);
    return it == dict->end() ? Value{} : it->second;
}

Value Value::valueForKeyPath(std::string_view keyPath) const {
    Value current = *this;
    while (true) {
        auto dot = keyPath.find('.');
        current = current.valueForKey(keyPath.substr(0, dot));
        if (dot == std::string_view::npos || current.isNull()) return current;
        keyPath.remove_prefix(dot + 1);
    }
}

bool operator==(const Value& a, const Value& b) {
    if (a.storage_.index() != b.storage_.index()) {
        // Numbers compare by value whatever their representation.
        if (a.isNumber() && b.isNumber()) return *a.asNumber() == *b.asNumber();
        return false;
    }
    return std::visit(
        [&](const auto& x) -> bool {
            using T = std::decay_t<decltype(x)>;
            const auto& y = std::get<T>(b.storage_);
            if constexpr (std::is_same_v<T, AXUIElementRef>) {
                return AXUIElementEqual(x, y);
            } else if constexpr (std::is_same_v<T, Value::List> || std::is_same_v<T, Value::Dict>) {
                return x == y || (x && y && *x == *y);
            } else if constexpr (std::is_same_v<T, std::monostate>) {
                return true;
            } else {
                return x == y;
            }
        },
        a.storage_);
}

std::string describeKind(const Value& value) {
    static const char* names[] = {"null", "boolean", "integer", "float", "text", "point", "size",
                                  "rect", "range", "url", "element", "list", "dictionary", "error"};
    return names[value.storage().index()];
}

}  // namespace swisky
