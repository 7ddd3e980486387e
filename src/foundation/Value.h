#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/AXError.h"
#include "foundation/Geometry.h"

namespace swisky {

// One UI element of another application, as a backend knows it. Equality means "the same UI element".
class AXUIElement {
public:
    virtual ~AXUIElement() = default;
    virtual bool sameElement(const AXUIElement& other) const = 0;
    virtual std::size_t hash() const = 0;
};
using AXUIElementRef = std::shared_ptr<const AXUIElement>;

// Two references are equal when they denote the same UI element; two null references are equal.
bool AXUIElementEqual(const AXUIElementRef& a, const AXUIElementRef& b);

struct URL {
    std::string absoluteString;
    bool operator==(const URL&) const = default;
};

// The slot of a multiple-attribute read whose attribute failed.
struct AXErrorPlaceholder {
    AXError code = kAXErrorFailure;
    bool operator==(const AXErrorPlaceholder&) const = default;
};

class Value;
using ValueList = std::vector<Value>;
using ValueDict = std::map<std::string, Value, std::less<>>;

// The platform's object values: null, Boolean, integer, float, text, point, size, rect, range, URL,
// element reference, list, dictionary and error placeholder. Lists and dictionaries are shared
// immutable storage, so values copy cheaply between threads.
class Value {
public:
    using List = std::shared_ptr<const ValueList>;
    using Dict = std::shared_ptr<const ValueDict>;
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, CGPoint, CGSize, CGRect,
                                 CFRange, URL, AXUIElementRef, List, Dict, AXErrorPlaceholder>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : storage_(b) {}
    Value(int i) : storage_(std::int64_t{i}) {}
    Value(long i) : storage_(std::int64_t{i}) {}
    Value(long long i) : storage_(std::int64_t{i}) {}
    Value(unsigned i) : storage_(std::int64_t{i}) {}
    Value(double d) : storage_(d) {}
    Value(std::string s) : storage_(std::move(s)) {}
    Value(std::string_view s) : storage_(std::string(s)) {}
    Value(const char* s) : storage_(std::string(s)) {}
    Value(CGPoint p) : storage_(p) {}
    Value(CGSize s) : storage_(s) {}
    Value(CGRect r) : storage_(r) {}
    Value(CFRange r) : storage_(r) {}
    Value(URL u) : storage_(std::move(u)) {}
    Value(AXUIElementRef e) : storage_(std::move(e)) {}
    Value(ValueList list) : storage_(std::make_shared<const ValueList>(std::move(list))) {}
    Value(ValueDict dict) : storage_(std::make_shared<const ValueDict>(std::move(dict))) {}
    Value(AXErrorPlaceholder e) : storage_(e) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(storage_); }
    bool isBool() const { return std::holds_alternative<bool>(storage_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(storage_); }
    bool isDouble() const { return std::holds_alternative<double>(storage_); }
    // Booleans count as numbers too, as the platform's number objects do.
    bool isNumber() const { return isBool() || isInteger() || isDouble(); }
    bool isText() const { return std::holds_alternative<std::string>(storage_); }
    bool isPoint() const { return std::holds_alternative<CGPoint>(storage_); }
    bool isSize() const { return std::holds_alternative<CGSize>(storage_); }
    bool isRect() const { return std::holds_alternative<CGRect>(storage_); }
    bool isRange() const { return std::holds_alternative<CFRange>(storage_); }
    bool isURL() const { return std::holds_alternative<URL>(storage_); }
    bool isElement() const {
        auto e = std::get_if<AXUIElementRef>(&storage_);
        return e && *e;
    }
    bool isList() const { return std::holds_alternative<List>(storage_); }
    bool isDict() const { return std::holds_alternative<Dict>(storage_); }
    bool isError() const { return std::holds_alternative<AXErrorPlaceholder>(storage_); }

    std::optional<bool> asBool() const;
    // An integer, or a Boolean as 0/1, or a float with an exact integer value.
    std::optional<std::int64_t> asInteger() const;
    // Any number as a float.
    std::optional<double> asNumber() const;
    const std::string* asText() const { return std::get_if<std::string>(&storage_); }
    std::optional<std::string> text() const;
    std::optional<CGPoint> asPoint() const;
    std::optional<CGSize> asSize() const;
    std::optional<CGRect> asRect() const;
    std::optional<CFRange> asRange() const;
    const URL* asURL() const { return std::get_if<URL>(&storage_); }
    AXUIElementRef asElement() const;
    const ValueList* asList() const;
    const ValueDict* asDict() const;
    std::optional<AXError> asError() const;

    // The value under a dotted key path of a dictionary ("kCGWindowBounds.X"); null when absent.
    Value valueForKeyPath(std::string_view keyPath) const;
    Value valueForKey(std::string_view key) const;

    const Storage& storage() const { return storage_; }

    friend bool operator==(const Value& a, const Value& b);

private:
    Storage storage_;
};

// Short text of a value's kind, for diagnostics only.
std::string describeKind(const Value& value);

}  // namespace swisky
