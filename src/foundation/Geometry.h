#pragma once

#include <algorithm>
#include <cmath>

namespace swisky {

// Geometry values of the platform. Accessibility geometry and synthesised events have their
// origin at the top left of the first screen; windows, screens and the pointer at the bottom left.
struct CGPoint {
    double x = 0;
    double y = 0;
    bool operator==(const CGPoint&) const = default;
};

struct CGSize {
    double width = 0;
    double height = 0;
    bool operator==(const CGSize&) const = default;
};

struct CGRect {
    CGPoint origin;
    CGSize size;
    bool operator==(const CGRect&) const = default;

    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midX() const { return (minX() + maxX()) / 2; }
    double midY() const { return (minY() + maxY()) / 2; }
    double width() const { return std::abs(size.width); }
    double height() const { return std::abs(size.height); }
};

inline CGRect CGRectMake(double x, double y, double width, double height) { return {{x, y}, {width, height}}; }
inline double CGRectGetHeight(const CGRect& r) { return r.height(); }
inline double CGRectGetWidth(const CGRect& r) { return r.width(); }

inline bool CGRectIsEmpty(const CGRect& r) { return r.size.width == 0 || r.size.height == 0; }

namespace geometryDetail {
// Two ranges of one axis overlap when they share some length; a range of no length (a zero-width
// or zero-height rectangle) when it lies within the other, edges included.
inline bool rangesOverlap(double aMin, double aMax, double bMin, double bMax) {
    if (aMin == aMax || bMin == bMax) return std::max(aMin, bMin) <= std::min(aMax, bMax);
    return aMin < bMax && bMin < aMax;
}
}  // namespace geometryDetail

// True when the two rectangles share some area, or an empty one lies within the other (a group of
// zero height inside a window still holds visible children). Rectangles that only touch do not.
inline bool CGRectIntersectsRect(const CGRect& a, const CGRect& b) {
    return geometryDetail::rangesOverlap(a.minX(), a.maxX(), b.minX(), b.maxX()) &&
           geometryDetail::rangesOverlap(a.minY(), a.maxY(), b.minY(), b.maxY());
}

// Contains the point when it lies inside or on the minimum edges (not on the maximum edges).
inline bool CGRectContainsPoint(const CGRect& r, const CGPoint& p) {
    return p.x >= r.minX() && p.x < r.maxX() && p.y >= r.minY() && p.y < r.maxY();
}

inline CGRect CGRectStandardize(const CGRect& r) { return CGRectMake(r.minX(), r.minY(), r.width(), r.height()); }

// Same rectangle once both are standardised (a negative size names the same area).
inline bool CGRectEqualToRect(const CGRect& a, const CGRect& b) { return CGRectStandardize(a) == CGRectStandardize(b); }

// Whether a pointer location is in the rectangle. Unflipped (bottom-left origin) the bottom edge is
// outside and the top edge inside; flipped the other way round. The right edge is always outside.
inline bool NSMouseInRect(const CGPoint& p, const CGRect& r, bool flipped) {
    if (p.x < r.minX() || p.x >= r.maxX()) return false;
    return flipped ? (p.y >= r.minY() && p.y < r.maxY()) : (p.y > r.minY() && p.y <= r.maxY());
}

inline CGRect CGRectUnion(const CGRect& a, const CGRect& b) {
    if (CGRectIsEmpty(a)) return CGRectStandardize(b);
    if (CGRectIsEmpty(b)) return CGRectStandardize(a);
    double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    double x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

inline CGRect CGRectIntersection(const CGRect& a, const CGRect& b) {
    double x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    if (x1 <= x0 || y1 <= y0) return {};
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

inline CGRect CGRectInset(const CGRect& r, double dx, double dy) {
    CGRect s = CGRectStandardize(r);
    return CGRectMake(s.origin.x + dx, s.origin.y + dy, s.size.width - 2 * dx, s.size.height - 2 * dy);
}

// A text character range (location, length), counted in UTF-16 code units.
struct CFRange {
    long location = 0;
    long length = 0;
    bool operator==(const CFRange&) const = default;
};

}  // namespace swisky
