#pragma once
// The 2D transform of a display object: location, pivot, rotation (degrees
// about z) and scale of its engine transform, eased moves and seeks that the
// object's context owns, membership of a Group and drag-to-move. The scene is
// strictly flat: only x, y and the z rotation are taken and returned.
#include "common/objects/context.h"
#include "engine/animPlayer.h"
#include "engine/easeAction.h"

#include <memory>
#include <optional>
#include <vector>

namespace nimbo {

class Group;
using engine::Ease;
using ActionPtr = std::shared_ptr<engine::Action>;

// What a curve-reusing move or seek returns and takes back on its next call:
// the animation player (wait on it as an action) and one curve per attribute.
struct ReuseData {
    std::shared_ptr<engine::AnimPlayer> action;
    std::vector<std::shared_ptr<engine::AnimCurve>> curves;
};

class Transform : public BaseObject {
  public:
    explicit Transform(std::shared_ptr<engine::Transform> node);

    // The engine transform that carries the object.
    engine::Transform& node() const { return *mNode; }
    const std::shared_ptr<engine::Transform>& nodePtr() const { return mNode; }

    // Moves by a delta; see setLoc.
    void addLoc(double dx, double dy) { mNode->addLoc(dx, dy); }
    void addPiv(double dx, double dy) { mNode->addPiv(dx, dy); }
    void addRot(double dz) { mNode->addRot(dz); }
    void addScl(double dsx, double dsy) { mNode->addScl(dsx, dsy); }
    // Sets the location (default (0, 0)), overwriting the old one.
    void setLoc(double x, double y) { mNode->setLoc(x, y); }
    // The pivot: the own-space point placed at the location (default (0, 0)).
    void setPiv(double x, double y) { mNode->setPiv(x, y); }
    // Sets the rotation in degrees (default 0).
    void setRot(double rot) { mNode->setRot(rot); }
    // Sets the scale (default (1, 1)).
    void setScl(double sx, double sy) { mNode->setScl(sx, sy); }
    engine::Vec2 getLoc() const { return mNode->loc(); }
    engine::Vec2 getPiv() const { return mNode->piv(); }
    double getRot() const { return mNode->rot(); }
    engine::Vec2 getScl() const { return mNode->scl(); }
    // The same after all parents.
    engine::Vec2 getWorldLoc() const { return mNode->worldLoc(); }
    double getWorldRot() const { return mNode->worldRot(); }
    engine::Vec2 getWorldScl() const { return mNode->worldScl(); }
    // Own space to world and back.
    engine::Vec2 modelToWorld(double x, double y) const { return mNode->modelToWorld({x, y}); }
    engine::Vec2 worldToModel(double x, double y) const { return mNode->worldToModel({x, y}); }
    // Brings the cached transform up to date (it is rebuilt on every read).
    void forceUpdate() const {}

    // Eased changes by deltas over `length` seconds; the action is recorded by
    // the object's context. The seeks change to goals instead.
    ActionPtr move(double dx, double dy, double dRot, double dsx, double dsy, double length,
                   Ease mode = engine::kDefaultEase);
    ActionPtr moveLoc(double dx, double dy, double length, Ease mode = engine::kDefaultEase);
    ActionPtr movePiv(double dx, double dy, double length, Ease mode = engine::kDefaultEase);
    ActionPtr moveRot(double dRot, double length, Ease mode = engine::kDefaultEase);
    ActionPtr moveScl(double dsx, double dsy, double length, Ease mode = engine::kDefaultEase);
    ActionPtr seek(double x, double y, double rot, double sx, double sy, double length,
                   Ease mode = engine::kDefaultEase);
    ActionPtr seekLoc(double x, double y, double length, Ease mode = engine::kDefaultEase);
    ActionPtr seekPiv(double x, double y, double length, Ease mode = engine::kDefaultEase);
    ActionPtr seekRot(double rot, double length, Ease mode = engine::kDefaultEase);
    ActionPtr seekScl(double sx, double sy, double length, Ease mode = engine::kDefaultEase);

    // The same, re-keying the player and curves of `reuse` when given (no new
    // objects), or making new raw ones (not recorded by the context).
    ReuseData moveReuse(double dx, double dy, double dRot, double dsx, double dsy, double length,
                        Ease mode, const ReuseData* reuse);
    ReuseData moveLocReuse(double dx, double dy, double length, Ease mode, const ReuseData* reuse);
    ReuseData movePivReuse(double dx, double dy, double length, Ease mode, const ReuseData* reuse);
    ReuseData moveRotReuse(double dRot, double length, Ease mode, const ReuseData* reuse);
    ReuseData moveSclReuse(double dsx, double dsy, double length, Ease mode,
                           const ReuseData* reuse);
    ReuseData seekReuse(double x, double y, double rot, double sx, double sy, double length,
                        Ease mode, const ReuseData* reuse);
    ReuseData seekLocReuse(double x, double y, double length, Ease mode, const ReuseData* reuse);
    ReuseData seekPivReuse(double x, double y, double length, Ease mode, const ReuseData* reuse);
    ReuseData seekRotReuse(double rot, double length, Ease mode, const ReuseData* reuse);
    ReuseData seekSclReuse(double sx, double sy, double length, Ease mode, const ReuseData* reuse);

    // Group membership (groupChild.cpp). setGroup joins a group (leaving the
    // old one); clearGroup leaves it, keeping the parent link; setParent
    // parents the object to any transform (or none) and leaves its group.
    void setGroup(const std::shared_ptr<Group>& group);
    void clearGroup();
    std::shared_ptr<Group> getGroup() const { return mGroup.lock(); }
    void setParent(const std::shared_ptr<Transform>& parent);
    void setParent(const std::shared_ptr<engine::Transform>& parent);

    // Drag-to-move (dragObject.cpp), in window units: the object follows the
    // finger from the point of dragDown; window y grows downward.
    Op<void(double x, double y)> dragDown{this};
    Op<void(double x, double y)> dragMove{this};
    Op<void(double x, double y)> dragUp{this};
    // The last drag point, absent outside a drag.
    std::optional<engine::Vec2> getDragPoint() const { return mDragPoint; }

  protected:
    friend void decorateTransform(Context& context, Transform& object);
    friend void decorateDragObject(Transform& object);
    friend void decorateGroupChild(Transform& object);

  private:
    ActionPtr record(ActionPtr action);
    ReuseData reuseCurves(const char* caller, const std::vector<engine::Attr>& attrs,
                          const std::vector<double>& values, bool relative, double length,
                          Ease mode, const ReuseData* reuse);

    std::shared_ptr<engine::Transform> mNode;
    Context* mActionContext = nullptr;
    std::weak_ptr<Group> mGroup;
    std::optional<engine::Vec2> mDragPoint;
};

// The decorations, applied by the factories in the order GroupChild,
// Transform, DragObject. Each adds its step to the object's destroy chain.
void decorateTransform(Context& context, Transform& object);
void decorateGroupChild(Transform& object);
void decorateDragObject(Transform& object);

} // namespace nimbo
