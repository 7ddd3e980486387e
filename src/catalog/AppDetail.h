#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>

#include "common/AppFamily.h"
#include "catalog/SpecialAXAttribute.h"

namespace swisky {

// One row of the app catalog. Only `specialAXAttribute`, found through `bundleIdentifier`, changes
// what Swisky does; the other fields are carried along and take part in equality and hashing.
class AppDetail {
public:
    AppDetail(std::string name, std::string bundleIdentifier, std::string text, std::set<AppFamily> familySuggestions,
              std::optional<SpecialAXAttribute> specialAXAttribute)
        : name_(std::move(name)),
          bundleIdentifier_(std::move(bundleIdentifier)),
          text_(std::move(text)),
          familySuggestions_(std::move(familySuggestions)),
          specialAXAttribute_(specialAXAttribute) {}

    const std::string& name() const { return name_; }
    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    const std::string& text() const { return text_; }
    const std::set<AppFamily>& familySuggestions() const { return familySuggestions_; }
    std::optional<SpecialAXAttribute> specialAXAttribute() const { return specialAXAttribute_; }

    // Texts compare as texts (canonically equivalent spellings are equal), the families as a set.
    bool operator==(const AppDetail& other) const;
    std::size_t hash() const;

private:
    std::string name_;
    std::string bundleIdentifier_;
    std::string text_;
    std::set<AppFamily> familySuggestions_;
    std::optional<SpecialAXAttribute> specialAXAttribute_;
};

}  // namespace swisky

template <>
struct std::hash<swisky::AppDetail> {
    std::size_t operator()(const swisky::AppDetail& detail) const { return detail.hash(); }
};

namespace swisky {
using AppDetailSet = std::unordered_set<AppDetail>;
}  // namespace swisky
