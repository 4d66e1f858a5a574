/*
 * Draws a deck's sprite through the inherited transform and answers where that sprite lies. Bounds
 * start in model space: worldBounds carries their corners out into the world, while inside brings
 * the world point back. Colour and index can also be read and set as attributes, with the others
 * left to Transform.
 */
#include "engine/prop.h"

#include "engine/layer.h"

#include <algorithm>
#include <cmath>

namespace engine {

Prop::~Prop() = default;

void Prop::setPriority(int priority) {
    if (priority == mPriority) return;
    mPriority = priority;
    if (mLayer) mLayer->markUnsorted();
}

std::optional<Rect> Prop::bounds() const {
    if (mBounds) return mBounds->normalized();
    if (mDeck) return mDeck->bounds(mIndex);
    return std::nullopt;
}

std::optional<Rect> Prop::worldBounds() const {
    std::optional<Rect> b = bounds();
    if (!b) return std::nullopt;
    Affine m = worldMatrix();
    // Two corners are not enough once the prop is turned: a square from (-1, -1) to (1, 1) turned
    // by 45 degrees reaches about 1.41 on each axis.
    Vec2 corners[4] = {m.apply({b->xMin, b->yMin}), m.apply({b->xMax, b->yMin}),
                       m.apply({b->xMax, b->yMax}), m.apply({b->xMin, b->yMax})};
    Rect r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vec2& c : corners)
        r = {std::min(r.xMin, c.x), std::min(r.yMin, c.y), std::max(r.xMax, c.x),
             std::max(r.yMax, c.y)};
    return r;
}

bool Prop::inside(Vec2 world, double pad) const {
    std::optional<Rect> b = bounds();
    if (!b) return false;
    // A prop scaled to nothing (a zero scale on either axis) covers no point.
    Affine m = worldMatrix();
    if (m.a * m.d - m.b * m.c == 0) return false;
    Vec2 p = m.inverse().apply(world);
    // The pad is added in model space, so it scales with the prop: 5 units at a scale of 2 reach
    // 10 world units.
    Rect grown{b->xMin - pad, b->yMin - pad, b->xMax + pad, b->yMax + pad};
    return grown.contains(p);
}

void Prop::draw(Batch& batch, const Affine& worldToWindow) const {
    if (!mDeck) return;
    DrawTarget target{batch, worldToWindow * worldMatrix(), mColor};
    mDeck->draw(target, mIndex);
}

double Prop::attr(Attr a) const {
    switch (a) {
    case Attr::ColorR:
        return mColor.r;
    case Attr::ColorG:
        return mColor.g;
    case Attr::ColorB:
        return mColor.b;
    case Attr::ColorA:
        return mColor.a;
    case Attr::Index:
        return mIndex;
    default:
        return Transform::attr(a);
    }
}

void Prop::setAttr(Attr a, double v) {
    switch (a) {
    case Attr::ColorR:
        mColor.r = float(v);
        break;
    case Attr::ColorG:
        mColor.g = float(v);
        break;
    case Attr::ColorB:
        mColor.b = float(v);
        break;
    case Attr::ColorA:
        mColor.a = float(v);
        break;
    case Attr::Index:
        // Rounds to the nearest sprite, so 2.6 shows sprite 3, and attr then reads back 3.
        mIndex = int(std::lround(v));
        break;
    default:
        Transform::setAttr(a, v);
    }
}

} // namespace engine
