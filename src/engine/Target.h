#pragma once

#include <cstddef>
#include <functional>

#include <QPointer>

#include "accessibility/AccessibilityElement.h"
#include "engine/TargetView.h"
#include "foundation/OrderedSet.h"

namespace swisky {

// One shown search result: the element and the view that draws it on the canvas. The canvas owns
// the view; the Target's reference turns null once the canvas has deleted it.
struct Target {
    AccessibilityElement element;
    QPointer<TargetView> view;

    // Same element and the very same view.
    friend bool operator==(const Target& a, const Target& b) {
        return a.element == b.element && a.view.data() == b.view.data();
    }
};

// A Target hashes as its element alone.
struct TargetHash {
    std::size_t operator()(const Target& target) const noexcept { return AccessibilityElementHash{}(target.element); }
};

using TargetSet = OrderedSet<Target, TargetHash>;

}  // namespace swisky

template <>
struct std::hash<swisky::Target> : swisky::TargetHash {};
