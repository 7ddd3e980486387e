#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "platform/AccessibilityBackend.h"
#include "foundation/Value.h"

namespace swisky {

// The accessibility operations, dispatched to the installed backend (see Platform.h).

// Swisky's own attribute: whether a container cuts what it holds to its frame, where a backend knows
// better than the container's role (a web page's table lets a menu hang below it, a scrolled web
// group hides what lies outside it). Unsupported where the role tells.
inline constexpr const char* kClipsContentAttribute = "SwiskyClipsContent";

bool AXIsProcessTrusted();
// With prompt true the desktop asks the user to grant the permission; the result is the current state.
bool AXIsProcessTrustedWithOptions(bool kAXTrustedCheckOptionPrompt);

AXUIElementRef AXUIElementCreateSystemWide();
AXUIElementRef AXUIElementCreateApplication(pid_t pid);

AXError AXUIElementCopyAttributeValue(const AXUIElementRef& element, std::string_view attribute, Value& value);
// Options 0: no stop on error. On success `values` is a list with one slot per attribute.
AXError AXUIElementCopyMultipleAttributeValues(const AXUIElementRef& element, const std::vector<std::string>& attributes,
                                               int options, Value& values);
AXError AXUIElementCopyParameterizedAttributeValue(const AXUIElementRef& element, std::string_view attribute,
                                                   const Value& parameter, Value& value);
AXError AXUIElementSetAttributeValue(const AXUIElementRef& element, std::string_view attribute, const Value& value);
AXError AXUIElementPerformAction(const AXUIElementRef& element, std::string_view action);
AXError AXUIElementCopyElementAtPosition(const AXUIElementRef& element, float x, float y, AXUIElementRef& result);
AXError AXUIElementGetPid(const AXUIElementRef& element, pid_t& pid);
AXError _AXUIElementGetWindow(const AXUIElementRef& element, CGWindowID& window);

// Reads a wrapped geometry value. The output is zeroed first, so a placeholder or another kind leaves zero.
bool AXValueGetValue(const Value& value, CGPoint& point);
bool AXValueGetValue(const Value& value, CGSize& size);
bool AXValueGetValue(const Value& value, CGRect& rect);
bool AXValueGetValue(const Value& value, CFRange& range);

}  // namespace swisky
