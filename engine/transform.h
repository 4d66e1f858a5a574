#pragma once
// A node of the scene graph: location, pivot, rotation (degrees about z) and
// scale, with an optional parent whose transform carries it. The local matrix
// is rebuilt only when read after a change.
#include "engine/geometry.h"
#include "engine/histogram.h"

#include <memory>

namespace engine {

// The animatable attributes of scene-graph objects (actions and animation
// curves drive them by this id).
enum class Attr {
    LocX,
    LocY,
    PivX,
    PivY,
    Rot,
    SclX,
    SclY, // every transform
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    Index, // props only
};

class Transform : public std::enable_shared_from_this<Transform> {
  public:
    Transform() = default;
    virtual ~Transform() = default;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // Sets the location (default (0, 0)); see addLoc.
    void setLoc(double x, double y);
    void addLoc(double dx, double dy) { setLoc(mLoc.x + dx, mLoc.y + dy); }
    Vec2 loc() const { return mLoc; }
    // The pivot: the point of the object's own space that sits at its location
    // and about which it rotates and scales (default (0, 0)).
    void setPiv(double x, double y);
    void addPiv(double dx, double dy) { setPiv(mPiv.x + dx, mPiv.y + dy); }
    Vec2 piv() const { return mPiv; }
    // Sets the rotation in degrees, counter-clockwise (default 0).
    void setRot(double degrees);
    void addRot(double degrees) { setRot(mRot + degrees); }
    double rot() const { return mRot; }
    // Sets the scale factors (default (1, 1)); a negative factor mirrors.
    void setScl(double sx, double sy);
    void addScl(double dx, double dy) { setScl(mScl.x + dx, mScl.y + dy); }
    Vec2 scl() const { return mScl; }

    // Parents this object to another transform (or none); a parent that would
    // make a cycle is refused (no parent is set).
    void setParent(const std::shared_ptr<Transform>& parent);
    std::shared_ptr<Transform> parent() const { return mParent.lock(); }

    // Own space to the parent's space.
    const Affine& localMatrix() const;
    // Own space to world space, through every parent.
    Affine worldMatrix() const;
    Vec2 modelToWorld(Vec2 p) const { return worldMatrix().apply(p); }
    Vec2 worldToModel(Vec2 p) const { return worldMatrix().inverse().apply(p); }
    // The world position of the own-space origin.
    Vec2 worldLoc() const { return modelToWorld({0, 0}); }
    double worldRot() const;
    Vec2 worldScl() const;

    // Reads and writes an attribute; an attribute the object lacks reads 0 and
    // ignores writes.
    virtual double attr(Attr a) const;
    virtual void setAttr(Attr a, double value);

  private:
    Vec2 mLoc, mPiv;
    double mRot = 0;
    Vec2 mScl{1, 1};
    std::weak_ptr<Transform> mParent;
    Counted mCounted{"transform"};
    mutable Affine mLocal;
    mutable bool mLocalStale = false;
};

} // namespace engine
