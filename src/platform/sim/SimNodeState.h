#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>

#include "platform/AccessibilityBackend.h"
#include "foundation/Value.h"

namespace swisky {

// What a staged attribute answers instead of its value: a code, and (rarely) a value along with it.
struct SimAnswer {
    AXError code = kAXErrorSuccess;
    Value value;
};

// Answers a parameterised attribute for one parameter.
using SimParameterizedAnswer = std::function<AXError(const Value& parameter, Value& value)>;

// Everything the in-memory desktop stores for one accessibility node.
struct SimNodeState {
    pid_t pid = -1;
    ValueDict attributes;
    // Staged answers win over the attribute's value, which stays so that the answer can be lifted.
    std::map<std::string, SimAnswer, std::less<>> staged;
    std::map<std::string, SimParameterizedAnswer, std::less<>> parameterized;
    std::map<std::string, AXError, std::less<>> writeFailures;
    std::set<std::string, std::less<>> ignoredWrites;
    std::map<std::string, AXError, std::less<>> actionFailures;
    std::optional<AXError> multipleFailure;
    std::optional<CGWindowID> windowNumber;
};

}  // namespace swisky
