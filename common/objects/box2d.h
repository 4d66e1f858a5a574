#pragma once
// Box2DWorld: the engine's physics world made through a context, and its
// bodies with 2D location and rotation operations and drag-to-move.
#include "common/objects/baseObject.h"
#include "common/objects/context.h"
#include "engine/physics.h"
#include "engine/prop.h"

#include <optional>

#include <memory>
#include <utility>
#include <vector>

namespace nimbo {

class Box2DBody;
class Layer;

// A shape on a body; answers the body that made it.
class Box2DFixture {
  public:
    Box2DFixture(std::weak_ptr<Box2DBody> body, std::shared_ptr<engine::PhysicsFixture> fixture)
        : mBody(std::move(body)), mFixture(std::move(fixture)) {}
    std::shared_ptr<Box2DBody> getBody() const { return mBody.lock(); }
    const std::shared_ptr<engine::PhysicsFixture>& engineFixture() const { return mFixture; }

  private:
    std::weak_ptr<Box2DBody> mBody;
    std::shared_ptr<engine::PhysicsFixture> mFixture;
};

// A body of a world (class label "box2d body"), made by the world's
// newDynamicBody, newKinematicBody or newStaticBody; the context neither
// records nor destroys it. Dragging moves it by the window delta, y inverted.
class Box2DBody : public BaseObject {
  public:
    Box2DBody(Context* context, std::shared_ptr<engine::PhysicsBody> body);

    std::shared_ptr<Box2DFixture> addCircle(double x, double y, double radius);
    std::shared_ptr<Box2DFixture> addEdge(double x1, double y1, double x2, double y2);
    // Edges joining consecutive points of x1, y1, x2, y2, ...
    std::vector<std::shared_ptr<Box2DFixture>> addEdges(const std::vector<double>& coords);
    std::shared_ptr<Box2DFixture> addPolygon(const std::vector<double>& coords);
    // Centred on the body.
    std::shared_ptr<Box2DFixture> addRect(double width, double height);
    // From (left, top) to (right, bottom).
    std::shared_ptr<Box2DFixture> addRect(double left, double top, double right, double bottom);
    const std::vector<std::shared_ptr<Box2DFixture>>& getFixtures() const { return mFixtures; }

    void addLoc(double dx, double dy);
    void addRot(double angle);
    std::pair<double, double> getLoc() const;
    double getRot() const;
    void setLoc(double x, double y);
    void setRot(double angle);

    // Drag-to-move in window units: the body follows the finger from the
    // point of dragDown (window y grows downward).
    Op<void(double x, double y)> dragDown{this};
    Op<void(double x, double y)> dragMove{this};
    Op<void(double x, double y)> dragUp{this};

    const std::shared_ptr<engine::PhysicsBody>& engineBody() const { return mBody; }

  private:
    std::shared_ptr<Box2DFixture> wrap(std::shared_ptr<engine::PhysicsFixture> fixture);
    std::shared_ptr<engine::PhysicsBody> mBody;
    std::vector<std::shared_ptr<Box2DFixture>> mFixtures;
    std::optional<engine::Vec2> mDragPoint;
};

// The physics world of a screen (class label "box2d world"), made by
// newBox2DWorld of a context; stepped once per frame until its context stops it.
class Box2DWorld : public BaseObject {
  public:
    explicit Box2DWorld(Context& context);

    std::shared_ptr<Box2DBody> newDynamicBody();
    std::shared_ptr<Box2DBody> newKinematicBody();
    std::shared_ptr<Box2DBody> newStaticBody();

    // Metres per world unit (default 1) and gravity in units per second squared.
    void setUnitsToMeters(double metresPerUnit) { mWorld->setUnitsToMeters(metresPerUnit); }
    void setGravity(double x, double y) { mWorld->setGravity(x, y); }

    // Outlines the world's fixtures on the layer for debugging (none: no longer).
    void setDebugLayer(const std::shared_ptr<Layer>& layer);

    const std::shared_ptr<engine::PhysicsWorld>& engineWorld() const { return mWorld; }
    const std::vector<std::shared_ptr<Box2DBody>>& getBodies() const { return mBodies; }
    // No more stepping (emptying the context stops the world before destroying it).
    void stop() override;

  private:
    std::shared_ptr<Box2DBody> newBody(engine::BodyType type);
    Context* mContext;
    std::shared_ptr<engine::PhysicsWorld> mWorld;
    std::vector<std::shared_ptr<Box2DBody>> mBodies;
    std::shared_ptr<engine::Prop> mDebugProp;
};

inline const FactoryMethod<Box2DWorld> newBox2DWorld{"newBox2DWorld"};

} // namespace nimbo
