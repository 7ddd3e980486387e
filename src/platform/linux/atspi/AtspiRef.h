#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace swisky {

// One accessible object on the accessibility bus: the unique bus name of its application and its
// object path.
struct AtspiRef {
    std::string bus;
    std::string path;

    bool isNull() const { return bus.empty() || path == kNullPath; }
    bool operator==(const AtspiRef&) const = default;
    auto operator<=>(const AtspiRef&) const = default;

    static constexpr const char* kNullPath = "/org/a11y/atspi/null";
    static constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
    static constexpr const char* kRegistryBus = "org.a11y.atspi.Registry";
};

struct AtspiRefHash {
    std::size_t operator()(const AtspiRef& ref) const {
        return std::hash<std::string>{}(ref.bus) * 31 + std::hash<std::string>{}(ref.path);
    }
};

}  // namespace swisky
