#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/SettingRange.h"
#include "foundation/UserDefaults.h"

namespace swisky {

// Enumerations stored by their case names specialise this with the list of (case, name) pairs
// in declaration order.
template <class E>
struct EnumCases;

template <class E>
concept StoredEnum = std::is_enum_v<E> && requires { EnumCases<E>::all(); };

template <StoredEnum E>
std::string_view rawValue(E value) {
    for (const auto& [c, name] : EnumCases<E>::all())
        if (c == value) return name;
    return {};
}

// The case whose name is exactly the text, else absent.
template <StoredEnum E>
std::optional<E> enumFromRawValue(std::string_view text) {
    for (const auto& [c, name] : EnumCases<E>::all())
        if (name == text) return c;
    return std::nullopt;
}

template <StoredEnum E>
std::vector<E> allCases() {
    std::vector<E> cases;
    for (const auto& [c, name] : EnumCases<E>::all()) cases.push_back(c);
    return cases;
}

// How a setting's type is stored; a stored value of another kind reads as absent.
template <class T>
struct SettingCodec;

template <>
struct SettingCodec<bool> {
    static std::optional<bool> decode(const Value& v) {
        if (v.isBool() || v.isInteger()) return v.asBool();
        return std::nullopt;
    }
    static Value encode(bool b) { return b; }
};

template <>
struct SettingCodec<double> {
    static std::optional<double> decode(const Value& v) {
        if (v.isBool()) return std::nullopt;
        auto number = v.asNumber();
        if (number && !std::isfinite(*number)) return std::nullopt;
        return number;
    }
    static Value encode(double d) { return d; }
};

template <>
struct SettingCodec<std::string> {
    static std::optional<std::string> decode(const Value& v) { return v.text(); }
    static Value encode(const std::string& s) { return s; }
};

template <StoredEnum E>
struct SettingCodec<E> {
    static std::optional<E> decode(const Value& v) {
        auto text = v.asText();
        return text ? enumFromRawValue<E>(*text) : std::nullopt;
    }
    static Value encode(E e) { return std::string(rawValue(e)); }
};

// A stored-setting binding: a key and the default its reader sees while the key holds no value
// (or a value it cannot read). Reads always see the latest write of any binding on the key. A Double
// setting may have a range: its reads then give the nearest allowed value, and nothing is written back.
template <class T>
class Setting {
public:
    Setting(std::string key, T defaultValue) : key_(std::move(key)), default_(std::move(defaultValue)) {}
    Setting(std::string key, T defaultValue, SettingRange range)
        requires std::is_same_v<T, double>
        : key_(std::move(key)), default_(defaultValue), range_(range) {}

    T get() const {
        auto stored = UserDefaults::standard().object(key_);
        T value = stored ? SettingCodec<T>::decode(*stored).value_or(default_) : default_;
        if constexpr (std::is_same_v<T, double>)
            if (range_) return range_->nearest(value, default_);
        return value;
    }
    operator T() const { return get(); }
    void set(const T& value) const { UserDefaults::standard().set(key_, SettingCodec<T>::encode(value)); }
    Setting& operator=(const T& value) {
        set(value);
        return *this;
    }

    const std::string& key() const { return key_; }
    const T& defaultValue() const { return default_; }
    const std::optional<SettingRange>& range() const { return range_; }

private:
    std::string key_;
    T default_;
    std::optional<SettingRange> range_;
};

}  // namespace swisky
