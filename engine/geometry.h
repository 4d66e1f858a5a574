#pragma once
// Small value types of the 2D scene graph: rectangles, affine matrices, colours.
#include "engine/viewport.h"

#include <algorithm>

namespace engine {

// An axis-aligned rectangle; xMin may exceed xMax (a mirrored quad).
struct Rect {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;

    // The same rectangle with min <= max on both axes.
    Rect normalized() const {
        return {std::min(xMin, xMax), std::min(yMin, yMax), std::max(xMin, xMax),
                std::max(yMin, yMax)};
    }
    bool overlaps(const Rect& o) const {
        return xMin <= o.xMax && o.xMin <= xMax && yMin <= o.yMax && o.yMin <= yMax;
    }
    bool contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
};

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This map after `inner`: (this * inner)(p) = this(inner(p)).
    Affine operator*(const Affine& m) const {
        return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
    }
    // The inverse map; a singular map (a zero scale) gives the identity.
    Affine inverse() const {
        double det = a * d - b * c;
        if (det == 0) return {};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

// A colour multiplier, each component 0 to 1. The scene graph treats colours
// as premultiplied: r, g and b are already scaled by a, so a fade scales all four.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const Color&) const = default;
};

} // namespace engine
