#include "platform/WindowList.h"

#include "platform/Platform.h"
#include "foundation/Predicate.h"

namespace swisky {

ValueDict windowBoundsDictionary(const CGRect& bounds) {
    return ValueDict{{"X", bounds.origin.x}, {"Y", bounds.origin.y}, {"Width", bounds.size.width},
                     {"Height", bounds.size.height}};
}

std::optional<CGRect> rectFromWindowBounds(const Value& bounds) {
    auto x = bounds.valueForKey("X").asNumber();
    auto y = bounds.valueForKey("Y").asNumber();
    auto width = bounds.valueForKey("Width").asNumber();
    auto height = bounds.valueForKey("Height").asNumber();
    if (!x || !y || !width || !height) return std::nullopt;
    return CGRectMake(*x, *y, *width, *height);
}

std::optional<ValueList> CGWindowListCopyWindowInfo(int, std::uint32_t) {
    return Platform::current().windowServer().windowList();
}

ValueList filteredArrayUsingPredicate(const ValueList& list, std::string_view format) {
    auto predicate = NSPredicate::predicateWithFormat(format);
    if (!predicate) return {};
    ValueList result;
    for (const auto& entry : list)
        if (predicate->evaluateWithObject(entry)) result.push_back(entry);
    return result;
}

}  // namespace swisky
