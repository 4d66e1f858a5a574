/*
 * Keeps a scene node's placement and composes it up the parent chain. The setters store a value
 * and mark the cached local matrix stale; localMatrix rebuilds it on the next read. World values
 * are worked out anew at each call, so a change in an ancestor needs no notice to its children.
 */
#include "engine/transform.h"

#include <cmath>
#include <numbers>

namespace engine {

void Transform::setLoc(double x, double y) {
    mLoc = {x, y};
    mLocalStale = true;
}

void Transform::setPiv(double x, double y) {
    mPiv = {x, y};
    mLocalStale = true;
}

void Transform::setRot(double degrees) {
    mRot = degrees;
    mLocalStale = true;
}

void Transform::setScl(double sx, double sy) {
    mScl = {sx, sy};
    mLocalStale = true;
}

void Transform::setParent(const std::shared_ptr<Transform>& parent) {
    // Meeting this node on the way up means the new parent is the node itself or one of its
    // descendants; the recursion in worldMatrix would then never end.
    for (auto p = parent; p; p = p->parent())
        if (p.get() == this) {
            mParent.reset();
            return;
        }
    mParent = parent;
}

const Affine& Transform::localMatrix() const {
    if (mLocalStale) {
        // location * rotation * scale * (-pivot)
        double r = mRot * std::numbers::pi / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        Affine m{cs * mScl.x, sn * mScl.x, -sn * mScl.y, cs * mScl.y, mLoc.x, mLoc.y};
        // Moves the translation so that the pivot lands on the location: with location (10, 0), no
        // rotation, scale 2 and pivot (3, 0), tx is 10 - 2 * 3 = 4, and x = 3 maps to 4 + 6 = 10.
        m.tx -= m.a * mPiv.x + m.c * mPiv.y;
        m.ty -= m.b * mPiv.x + m.d * mPiv.y;
        mLocal = m;
        mLocalStale = false;
    }
    return mLocal;
}

Affine Transform::worldMatrix() const {
    auto p = mParent.lock();
    return p ? p->worldMatrix() * localMatrix() : localMatrix();
}

double Transform::worldRot() const {
    auto p = mParent.lock();
    return mRot + (p ? p->worldRot() : 0.0);
}

Vec2 Transform::worldScl() const {
    auto p = mParent.lock();
    Vec2 s = p ? p->worldScl() : Vec2{1, 1};
    return {mScl.x * s.x, mScl.y * s.y};
}

double Transform::attr(Attr a) const {
    switch (a) {
    case Attr::LocX:
        return mLoc.x;
    case Attr::LocY:
        return mLoc.y;
    case Attr::PivX:
        return mPiv.x;
    case Attr::PivY:
        return mPiv.y;
    case Attr::Rot:
        return mRot;
    case Attr::SclX:
        return mScl.x;
    case Attr::SclY:
        return mScl.y;
    default:
        return 0;
    }
}

void Transform::setAttr(Attr a, double v) {
    switch (a) {
    case Attr::LocX:
        setLoc(v, mLoc.y);
        break;
    case Attr::LocY:
        setLoc(mLoc.x, v);
        break;
    case Attr::PivX:
        setPiv(v, mPiv.y);
        break;
    case Attr::PivY:
        setPiv(mPiv.x, v);
        break;
    case Attr::Rot:
        setRot(v);
        break;
    case Attr::SclX:
        setScl(v, mScl.y);
        break;
    case Attr::SclY:
        setScl(mScl.x, v);
        break;
    default:
        break;
    }
}

} // namespace engine
